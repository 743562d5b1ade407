#include "disk/DesignDisk.h"

#include "designfile/DesignFile.h"
#include "disk/FileErrorReason.h"
#include "disk/FileInputBuffer.h"
#include "disk/ProcessIdentity.h"
#include "disk/SaveTarget.h"
#include "disk/SaveTemporaries.h"
#include "engine/CanopySet.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <istream>
#include <memory>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

FileErrorReason Reason(int errorNumber)
{
    return ReasonForError(errorNumber);
}

FileErrorReason NotRegularReason(mode_t mode)
{
    return S_ISDIR(mode) ? FileErrorReason::IsFolder : FileErrorReason::NotRegularFile;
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

std::uint32_t RandomNumber(int attempt)
{
    std::uint32_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) == sizeof random)
        return random;
    // Without the system's random numbers the clock will do: O_EXCL refuses a name already taken.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(now) ^ (static_cast<std::uint32_t>(attempt) * 0x9e3779b9u);
}

// 0 when every byte was written, else the errno of the write that failed.
int WriteAll(const DiskCalls &calls, int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = calls.write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return done < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return 0;
}

// What of the old file a replacement keeps besides its bytes, as the desktop's own file replacement
// does: the owner where the system lets this user give it (root, or the same owner), the group where
// this user is in it, then every extended attribute the system lets it set (user attributes, access
// lists), then the mode. 0, or the errno of a call that failed for another reason than a lack of rights.
int KeepAttributes(int fd, const std::string &oldPath, const struct stat &old)
{
    struct stat made {
    };
    if (::fstat(fd, &made) != 0)
        return errno;
    if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            if (errno != EPERM)
                return errno;
            if (made.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
                errno != EPERM)
                return errno;
        }
    }
    const ssize_t listed = ::llistxattr(oldPath.c_str(), nullptr, 0);
    if (listed > 0) {
        std::string names(static_cast<std::size_t>(listed), '\0');
        const ssize_t got = ::llistxattr(oldPath.c_str(), names.data(), names.size());
        names.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        for (std::size_t at = 0; at < names.size();) {
            const std::string name = names.c_str() + at;
            at += name.size() + 1;
            const ssize_t size = ::lgetxattr(oldPath.c_str(), name.c_str(), nullptr, 0);
            if (size < 0)
                continue;
            std::string value(static_cast<std::size_t>(size), '\0');
            const ssize_t read = ::lgetxattr(oldPath.c_str(), name.c_str(), value.data(), value.size());
            if (read >= 0)
                ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(read), 0);
        }
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

} // namespace

DesignDisk::DesignDisk(DiskCalls calls) : calls(std::move(calls))
{
}

FileError DesignDisk::Replace(const std::string &path, std::string_view bytes)
{
    const SaveTarget target = ResolveSaveTarget(path);
    if (target.error != 0)
        return Reason(target.error);
    const Descriptor folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0)
        return Reason(errno);
    struct stat old {
    };
    const bool exists = ::fstatat(folder.fd, target.name.c_str(), &old, 0) == 0;
    if (!exists && errno != ENOENT)
        return Reason(errno);
    if (exists && !S_ISREG(old.st_mode))
        return NotRegularReason(old.st_mode);
    RemoveLeftovers(folder.fd);

    // The temporary file is private until it takes the old file's mode; a new file gets the mode any
    // new file of this user gets.
    std::string temporary;
    int fd = CreateTemporary(folder.fd, exists ? 0600 : 0666, temporary);
    if (fd < 0)
        return Reason(errno);
    const auto fail = [&](int error) -> FileError {
        if (fd >= 0)
            calls.close(fd);
        calls.unlinkat(folder.fd, temporary.c_str());
        return Reason(error);
    };
    if (const int error = WriteAll(calls, fd, bytes); error != 0)
        return fail(error);
    // A write the system took without writing it shows as a file of the wrong size.
    struct stat written {
    };
    if (::fstat(fd, &written) != 0 || static_cast<std::size_t>(written.st_size) != bytes.size())
        return fail(EIO);
    if (exists)
        if (const int error = KeepAttributes(fd, target.Path(), old); error != 0)
            return fail(error);
    // Some file systems report a lack of space or a failed device only at the sync or the close.
    if (calls.sync(fd) != 0)
        return fail(errno);
    const int closed = calls.close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (calls.renameat(folder.fd, temporary.c_str(), target.name.c_str()) != 0)
        return fail(errno);
    // The rename is on the disk only once the folder is; a file system that cannot sync a folder says
    // so with EINVAL, and has nothing to sync.
    if (calls.sync(folder.fd) != 0 && errno != EINVAL)
        return Reason(errno);
    return {};
}

FileError DesignDisk::CreateDraft(const std::string &path, std::string &draft)
{
    const SaveTarget target = ResolveSaveTarget(path);
    if (target.error != 0)
        return Reason(target.error);
    const Descriptor folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0)
        return Reason(errno);
    RemoveLeftovers(folder.fd);
    std::string name;
    const int fd = CreateTemporary(folder.fd, 0600, name);
    if (fd < 0)
        return Reason(errno);
    calls.close(fd);
    draft = SaveTarget{target.folder, name}.Path();
    return {};
}

int DesignDisk::CreateTemporary(int folder, mode_t mode, std::string &name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = TemporaryName(::getpid(), RandomNumber(attempt));
        const int fd =
            calls.openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void DesignDisk::RemoveLeftovers(int folder)
{
    struct stat info {
    };
    if (::fstat(folder, &info) != 0 || !swept.insert({info.st_dev, info.st_ino}).second)
        return;
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *entries = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!entries) {
        if (copy >= 0)
            ::close(copy);
        return;
    }
    const int self = ::getpid();
    const uid_t user = ::geteuid();
    while (const dirent *entry = ::readdir(entries)) {
        const int owner = TemporaryOwner(entry->d_name);
        if (owner == 0 || owner == self)
            continue;
        // Only a plain file of this user with no other name is one of its temporaries; a link, a
        // folder, a file another name shares or another user's file is never removed.
        struct stat file {
        };
        if (::fstatat(folder, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode) ||
            file.st_uid != user || file.st_nlink != 1)
            continue;
        // A process that is still there, whoever's it is, may be in the middle of its save.
        if (ProcessGone(owner))
            calls.unlinkat(folder, entry->d_name);
    }
    ::closedir(entries);
}

FileError DesignDisk::Open(const std::string &path, OrderDetails &details, CCanopySet &canopies,
                           CanopyKind &kind)
{
    // The type is checked before the file is opened, since opening a device or a FIFO can wait or act;
    // the open does not wait either, and the type is checked again on what was opened.
    struct stat info {
    };
    if (::stat(path.c_str(), &info) != 0)
        return Reason(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegularReason(info.st_mode);
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxDesignFileSize)
        return FileErrorReason::TooLargeDesign;
    const Descriptor file(
        calls.openat(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0));
    if (file.fd < 0)
        return Reason(errno);
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return NotRegularReason(info.st_mode);

    // The reader changes the panels as it goes; the order details are read into a copy.
    PanelSnapshot panels(canopies);
    OrderDetails read = details;
    const auto source = std::make_unique<FileInputBuffer>(file.fd, kMaxDesignFileSize, calls);
    std::istream in(source.get());
    const CanopyKind found = ReadDesignFile(in, read, canopies);
    if (source->overLimit() || source->error() != 0) {
        panels.Restore();
        return source->overLimit() ? FileErrorReason::TooLargeDesign : Reason(source->error());
    }
    if (found < 0)
        return FileErrorReason::NotDesignFile;
    details = std::move(read);
    kind = found;
    return {};
}
