#include "shell/PrivateRuntimeFolder.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// As Qt takes a runtime folder without a word: a folder of this user's, for this user alone.
bool Usable(const char *folder)
{
    struct stat info {
    };
    return folder && *folder == '/' && ::stat(folder, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

} // namespace

PrivateRuntimeFolder::PrivateRuntimeFolder()
{
    if (Usable(std::getenv("XDG_RUNTIME_DIR")))
        return;
    const char *temporary = std::getenv("TMPDIR");
    for (const std::string &base :
         {std::string(temporary && *temporary ? temporary : ""), std::string("/tmp")}) {
        if (!base.starts_with('/'))
            continue;
        std::string name = base + "/tovrila-runtime-XXXXXX";
        if (::mkdtemp(name.data())) {
            made = name;
            ::setenv("XDG_RUNTIME_DIR", made.c_str(), 1);
            return;
        }
    }
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    if (made.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
}
