#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <system_error>

// A folder of its own in the temporary folder ($TMPDIR, else /tmp), removed with everything in it when
// the test ends, even where the test took its permissions away. `path` is empty when none could be made.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string &stem = "tovrila")
    {
        const char *base = std::getenv("TMPDIR");
        std::string name = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
        path = ::mkdtemp(name.data()) ? name : std::string();
    }
    ~TemporaryFolder()
    {
        if (path.empty())
            return;
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    std::string operator/(const std::string &name) const { return path + '/' + name; }

    // Writes `bytes` as the file `name` in the folder and returns its path.
    std::string Write(const std::string &name, const std::string &bytes) const
    {
        const std::string file = *this / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    std::string path;
};
