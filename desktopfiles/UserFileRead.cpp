#include "desktopfiles/UserFileRead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DesktopFile ReadDesktopFile(const std::string &path, std::int64_t limit)
{
    const char *name = path.c_str();
    struct stat seen {
    };
    if (stat(name, &seen) != 0) {
        struct stat link {
        };
        // Only where nothing at all is there may a new file be made; a dangling link is left as it is.
        if (errno == ENOENT && lstat(name, &link) != 0 && errno == ENOENT)
            return {DesktopFile::State::Missing, {}};
        return {};
    }
    // A device is never opened: opening one alone may act (a tape rewinds, a terminal is taken).
    if (!S_ISREG(seen.st_mode) || seen.st_size > limit)
        return {};
    // Without waiting, should a FIFO have taken the file's place since it was looked at.
    const int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat opened {
    };
    DesktopFile file;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == seen.st_dev &&
        opened.st_ino == seen.st_ino) {
        file.bytes.resize(std::size_t(opened.st_size) + 1);
        std::int64_t size = 0;
        for (;;) {
            if (std::size_t(size) == file.bytes.size()) {
                if (size > limit)
                    break;
                file.bytes.resize(std::size_t(std::min<std::int64_t>(limit + 1, size * 2 + 4096)));
            }
            const ssize_t got = read(fd, file.bytes.data() + size, file.bytes.size() - std::size_t(size));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                size = -1;
                break;
            }
            if (got == 0)
                break;
            size += got;
        }
        if (size >= 0 && size <= limit) {
            file.bytes.resize(std::size_t(size));
            file.state = DesktopFile::State::Read;
        } else {
            file.bytes.clear();
        }
    }
    close(fd);
    return file;
}
