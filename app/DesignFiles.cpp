#include "app/DesignFiles.h"

#include "app/UserTexts.h"
#include "design/DesignFile.h"
#include "design/FileErrorReason.h"
#include "design/FileInputBuffer.h"
#include "design/SaveTemporaries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <istream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Qt keeps the system's error number only in its text, so the number is taken right after the call
// that failed; Qt's own error kind stands in where the number was lost.
QString ReasonFor(int errorNumber, QFileDevice::FileError error)
{
    if (errorNumber == 0) {
        switch (error) {
        case QFileDevice::ResourceError:
            errorNumber = ENOSPC;
            break;
        case QFileDevice::PermissionsError:
            errorNumber = EACCES;
            break;
        default:
            errorNumber = EIO;
            break;
        }
    }
    return FileErrorText(ReasonForError(errorNumber));
}

QString NotRegularReason(mode_t mode)
{
    return FileErrorText(S_ISDIR(mode) ? FileErrorReason::IsFolder : FileErrorReason::NotRegularFile);
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd;
};

// The panel colours of both kinds, to put back when a read breaks off half way.
class PanelSnapshot
{
public:
    explicit PanelSnapshot(CCanopySet &canopies) : canopies(canopies)
    {
        for (const CanopyKind kind : {kSevenCell, kNineCell}) {
            const CCanopyView &view = *canopies.View(kind);
            for (int row = 0; row < view.PanelCount(); ++row)
                colours[static_cast<std::size_t>(kind)].push_back(view.Panel(row).colour);
        }
    }
    void Restore()
    {
        for (const CanopyKind kind : {kSevenCell, kNineCell}) {
            CCanopyView &view = *canopies.View(kind);
            const auto &saved = colours[static_cast<std::size_t>(kind)];
            for (std::size_t row = 0; row < saved.size(); ++row)
                view.SetPanelColour(static_cast<int>(row), saved[row]);
            view.MarkDirty();
        }
    }

private:
    CCanopySet &canopies;
    std::array<std::vector<COLORREF>, 2> colours;
};

} // namespace

QString SaveDesignFile(QSaveFile &file, const std::string &bytes)
{
    // Only a regular file is replaced: a device or a folder of that name is never swapped for a design.
    struct stat target {
    };
    if (::stat(QFile::encodeName(file.fileName()).constData(), &target) == 0 && !S_ISREG(target.st_mode))
        return NotRegularReason(target.st_mode);

    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return ReasonFor(errno, file.error());
    const auto size = static_cast<qint64>(bytes.size());
    // QSaveFile holds the bytes in its buffer and its commit() does not look at the flush that writes
    // them, so a full disk would rename an empty file over the design: the flush is checked here, and
    // the bytes are made to reach the disk, where some file systems report the lack of space only then.
    errno = 0;
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        const int error = errno;
        const QFileDevice::FileError kind = file.error();
        file.cancelWriting();
        return ReasonFor(error, kind);
    }
    if (::fsync(file.handle()) != 0) {
        const int error = errno;
        file.cancelWriting();
        return ReasonFor(error, QFileDevice::WriteError);
    }
    if (file.size() != size) {
        file.cancelWriting();
        return ReasonFor(EIO, QFileDevice::WriteError);
    }
    errno = 0;
    if (!file.commit())
        return ReasonFor(errno, file.error());
    return {};
}

QString OpenDesignFile(const QString &path, OrderDetails &details, CCanopySet &canopies, CanopyKind &kind)
{
    const QByteArray name = QFile::encodeName(path);
    // The type is checked before the file is opened, since opening a device or a FIFO can wait or act;
    // the open does not wait either, and the type is checked again on what was opened.
    struct stat info {
    };
    if (::stat(name.constData(), &info) != 0)
        return ReasonFor(errno, QFileDevice::OpenError);
    if (!S_ISREG(info.st_mode))
        return NotRegularReason(info.st_mode);
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0)
        return ReasonFor(errno, QFileDevice::OpenError);
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return NotRegularReason(info.st_mode);

    // The reader changes the panels as it goes; the order details are read into a copy.
    PanelSnapshot panels(canopies);
    OrderDetails read = details;
    const auto source = std::make_unique<FileInputBuffer>(file.fd);
    std::istream in(source.get());
    const CanopyKind found = ReadDesignFile(in, read, canopies);
    if (source->error() != 0) {
        panels.Restore();
        return ReasonFor(source->error(), QFileDevice::ReadError);
    }
    if (found < 0)
        return FileErrorText(FileErrorReason::NotDesignFile);
    details = std::move(read);
    kind = found;
    return {};
}

void RemoveLeftSaves(const QString &path)
{
    const QFileInfo target(path);
    const QByteArray targetName = QFile::encodeName(target.fileName());
    QDirIterator entries(target.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QString candidate = entries.next();
        const QByteArray candidateName = QFile::encodeName(entries.fileName());
        if (!IsLeftSaveName(targetName.toStdString(), candidateName.toStdString()))
            continue;
        const QByteArray local = QFile::encodeName(candidate);
        // Only a plain file of this user is looked at, never what a link points to.
        const Descriptor file(::open(local.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {
        };
        if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        char head[kLeftSaveHeadLength];
        const ssize_t got = ::read(file.fd, head, sizeof head);
        if (got > 0 && IsLeftSaveContent({head, static_cast<std::size_t>(got)},
                                         static_cast<std::uintmax_t>(info.st_size)))
            ::unlink(local.constData());
    }
}
