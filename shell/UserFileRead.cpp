#include "shell/UserFileRead.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

UserFile Refused()
{
    return {};
}

} // namespace

UserFile ReadUserFile(const QString &path, qint64 limit)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat seen {
    };
    if (stat(name.constData(), &seen) != 0) {
        struct stat link {
        };
        // Only where nothing at all is there may a new file be made; a dangling link is left as it is.
        if (errno == ENOENT && lstat(name.constData(), &link) != 0 && errno == ENOENT)
            return {UserFile::State::Missing, {}};
        return Refused();
    }
    // A device is never opened: opening one alone may act (a tape rewinds, a terminal is taken).
    if (!S_ISREG(seen.st_mode) || seen.st_size > limit)
        return Refused();
    // Without waiting, should a FIFO have taken the file's place since it was looked at.
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Refused();
    struct stat opened {
    };
    UserFile file;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == seen.st_dev &&
        opened.st_ino == seen.st_ino) {
        file.bytes.resize(qsizetype(opened.st_size) + 1);
        qint64 size = 0;
        for (;;) {
            if (size == file.bytes.size()) {
                if (size > limit)
                    break;
                file.bytes.resize(qsizetype(std::min<qint64>(limit + 1, size * 2 + 4096)));
            }
            const ssize_t got = read(fd, file.bytes.data() + size, std::size_t(file.bytes.size() - size));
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
            file.bytes.resize(qsizetype(size));
            file.state = UserFile::State::Read;
        } else {
            file.bytes.clear();
        }
    }
    close(fd);
    return file;
}
