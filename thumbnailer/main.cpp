#include "batch/FileUri.h"
#include "disk/DesignDisk.h"
#include "thumbnailer/Thumbnail.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// The thumbnailer a file manager runs for each design it shows: `tovrila-thumbnailer -s SIZE FILE
// THUMBNAIL`. It links no Qt, so a thumbnail costs little more than starting a process. Whatever it does
// not make itself, a line it does not read as that or a design it cannot make a thumbnail of, it hands
// to `tovrila --thumbnail` with the same arguments, which tries once more and says why in the user's
// language; so both give the same thumbnail, the same status and the same words.

namespace {

constexpr int kMaxSize = 4096;

// A size as the program's command line takes it, written the one plain way: 1 to kMaxSize.
std::optional<int> SizeOf(std::string_view text)
{
    int size = 0;
    if (text.empty() || text.front() == '0')
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > kMaxSize)
        return std::nullopt;
    return size;
}

struct Request {
    int size = 0;
    std::string design;
    std::string thumbnail;
};

// The line in the form the thumbnailer's entry writes it: -s SIZE (or -sSIZE, --size=SIZE, --size SIZE),
// then the design as a path or a file URI, then the thumbnail.
std::optional<Request> ReadLine(const std::vector<std::string_view> &arguments)
{
    std::optional<int> size;
    std::size_t next = 0;
    if (arguments.size() == 4 && (arguments[0] == "-s" || arguments[0] == "--size")) {
        size = SizeOf(arguments[1]);
        next = 2;
    } else if (arguments.size() == 3 && arguments[0].starts_with("--size=")) {
        size = SizeOf(arguments[0].substr(7));
        next = 1;
    } else if (arguments.size() == 3 && arguments[0].starts_with("-s") && !arguments[0].starts_with("--")) {
        size = SizeOf(arguments[0].substr(2));
        next = 1;
    }
    if (!size || arguments[next].starts_with("-") || arguments[next + 1].starts_with("-"))
        return std::nullopt;
    const std::optional<std::string> design = PathOfFileArgument(arguments[next]);
    if (!design)
        return std::nullopt;
    return Request{*size, *design, std::string(arguments[next + 1])};
}

// The program beside this one where both are built, else where it is installed: TOVRILA_PROGRAM_FOLDER
// is the way from this one's installed folder to the program's.
std::string ProgramPath()
{
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= self.size())
        return "tovrila";
    self.resize(static_cast<std::size_t>(length));
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    if (const std::string beside = folder + "tovrila"; ::access(beside.c_str(), X_OK) == 0)
        return beside;
    return folder + TOVRILA_PROGRAM_FOLDER "/tovrila";
}

} // namespace

int main(int argc, char **argv)
{
    // Every block the thumbnail takes comes from the heap, which is never given back before the exit: a
    // block freed (the drawing's surface) serves the next (the scaling's sums) without touching a new
    // page, and each new page costs a thumbnail about a microsecond.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const std::optional<Request> request = ReadLine(arguments); request) {
        // The thumbnail's temporary has no name but in the instant before its rename (O_TMPFILE), so a
        // run leaves nothing to tidy; looking would read the whole thumbnail folder, thousands of files,
        // and wait for that at exit on every thumbnail. The program's saves still look where they write.
        DesignDisk disk;
        disk.LookForLeftovers(false);
        if (WriteThumbnail(disk, request->design, request->thumbnail, request->size))
            return 0;
    }
    const std::string program = ProgramPath();
    std::vector<char *> line{const_cast<char *>("tovrila"), const_cast<char *>("--thumbnail")};
    line.insert(line.end(), argv + 1, argv + argc);
    line.push_back(nullptr);
    ::execv(program.c_str(), line.data());
    const int error = errno;
    std::setlocale(LC_ALL, "");
    std::fprintf(stderr, "tovrila: %s: %s\n", program.c_str(), std::strerror(error));
    return 1;
}
