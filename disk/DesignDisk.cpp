#include "disk/DesignDisk.h"

#include "designfile/DesignFile.h"
#include "disk/Descriptor.h"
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
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <istream>
#include <map>
#include <memory>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// What of the old file a replacement keeps besides its bytes, as the desktop's own file replacement
// does: the owner and the group, then every extended attribute the system lets it set (user attributes,
// access lists), then the mode. 0, or the errno of a call that failed for another reason than a lack of
// rights; `ownerKept` is false when the system would not let the new file take the old one's owner or
// group, and then nothing else is done.
int KeepAttributes(int fd, const std::string &oldPath, const struct stat &old, bool &ownerKept)
{
    ownerKept = true;
    struct stat made {
    };
    if (::fstat(fd, &made) != 0)
        return errno;
    if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            if (errno != EPERM)
                return errno;
            ownerKept = false;
            return 0;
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

// Whether the name in the folder is still the open file.
bool NamesFile(int folder, const char *name, int fd)
{
    struct stat named {
    };
    struct stat open {
    };
    return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The errors of a system or a file system that has no unnamed files, or a kernel too old to know them.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// 0 with every byte of the open file in `bytes`, read from its start, else the errno of the read.
int ReadWhole(const DiskCalls &calls, int fd, std::string &bytes)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = calls.read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        bytes.append(block, static_cast<std::size_t>(got));
    }
}

// 0 once the file holds exactly `bytes`, from its start, written, sized and (when it can be read) read
// back; else the errno of the call that failed.
int WriteWhole(const DiskCalls &calls, int fd, std::string_view bytes, bool readable)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int error = WriteAll(calls, fd, bytes); error != 0)
        return error;
    if (calls.truncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return errno;
    if (readable) {
        std::string back;
        if (const int error = ReadWhole(calls, fd, back); error != 0)
            return error;
        // A write the system took without writing it shows as other bytes.
        if (back != bytes)
            return EIO;
    }
    return calls.sync(fd) == 0 ? 0 : errno;
}

// Looks in the folder for the temporaries of saves that will never end, and removes them: a plain file
// of this user with no other name, of a process this one does not see running, whose lock is free. A
// link, a folder, a file another name shares or another user's file is never removed, nor one whose
// lock a save holds, whoever's and wherever it runs. Closes `folder`.
//
// The names are read in large blocks straight from the system, and only a name of the temporaries'
// form is looked at further: in a folder of 100,000 designs that is none of them, so the sweep costs
// the folder's reading alone.
void SweepFolder(int folder, const DiskCalls &calls, int self, uid_t user)
{
    constexpr std::size_t kBlock = 256 * 1024;
    const std::unique_ptr<char[]> block(new (std::nothrow) char[kBlock]);
    if (!block) {
        ::close(folder);
        return;
    }
    for (;;) {
        const long got = ::syscall(SYS_getdents64, folder, block.get(), kBlock);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (long at = 0; at < got;) {
            dirent64 entry;
            // The records are packed at 8-byte steps; their fixed part is copied out, the name read in place.
            std::memcpy(&entry, block.get() + at, offsetof(dirent64, d_name));
            const char *name = block.get() + at + offsetof(dirent64, d_name);
            at += entry.d_reclen;
            const int owner = TemporaryOwner(name);
            if (owner == 0 || owner == self)
                continue;
            struct stat file {
            };
            if (::fstatat(folder, name, &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode) ||
                file.st_uid != user || file.st_nlink != 1)
                continue;
            // A process of that pid is seen running: it may be a run that saves there, of a version that
            // took no lock. One not seen may still be running where this process cannot see it.
            if (!calls.processGone(owner))
                continue;
            const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
            // An exclusive lock on a network file system needs a file open for writing.
            int fd = calls.openat(folder, name, O_WRONLY | flags, 0);
            if (fd < 0 && errno == EACCES)
                fd = calls.openat(folder, name, O_RDONLY | flags, 0);
            if (fd < 0)
                continue;
            // Held by the lock, the name stays the open file until it is removed: a save renames its
            // temporary only while it holds the lock.
            if (calls.lock(fd) == 0 && NamesFile(folder, name, fd))
                calls.unlinkat(folder, name);
            calls.close(fd);
        }
    }
    ::close(folder);
}

struct SweepJob {
    int folder;
    DiskCalls calls;
    int self;
    uid_t user;
};

void *RunSweep(void *job)
{
    const std::unique_ptr<SweepJob> sweep(static_cast<SweepJob *>(job));
    // Only on a processor that has nothing else to do: a large folder's reading never takes a processor
    // from the save that started it, nor from the window after it. (Set here: a new thread cannot be
    // made with this policy.)
    const sched_param lowest{};
    ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &lowest);
    SweepFolder(sweep->folder, sweep->calls, sweep->self, sweep->user);
    return nullptr;
}

} // namespace

DraftFile::~DraftFile()
{
    if (lock >= 0) {
        ::unlink(path.c_str());
        ::close(lock);
    }
}

DesignDisk::DesignDisk(DiskCalls calls) : calls(std::move(calls))
{
}

DesignDisk::~DesignDisk()
{
    DropHeld(calls, held);
    FinishSweeps();
}

void DesignDisk::DropHeld(const DiskCalls &calls, std::vector<Held> &files)
{
    // Replaces still waiting are given up, their old files kept: none is renamed unsynced.
    for (Held &file : files) {
        calls.unlinkat(file.folder, file.temporary.name.c_str());
        calls.close(file.temporary.fd);
        ::close(file.folder);
    }
    files.clear();
}

DesignDisk::HeldGroup::~HeldGroup()
{
    if (calls)
        DropHeld(*calls, files);
}

DesignDisk::HeldGroup::HeldGroup(HeldGroup &&other) noexcept
    : files(std::move(other.files)), calls(other.calls)
{
    other.files.clear();
}

DesignDisk::HeldGroup &DesignDisk::HeldGroup::operator=(HeldGroup &&other) noexcept
{
    if (this != &other) {
        if (calls)
            DropHeld(*calls, files);
        files = std::move(other.files);
        other.files.clear();
        calls = other.calls;
    }
    return *this;
}

DesignDisk::HeldGroup DesignDisk::TakeHeldReplaces()
{
    HeldGroup group;
    group.files = std::move(held);
    group.calls = &calls;
    held.clear();
    return group;
}

void DesignDisk::FinishSweeps()
{
    // Now waited for, a sweep no longer yields to everything else.
    const sched_param normal{};
    for (const pthread_t sweep : sweeps) {
        ::pthread_setschedparam(sweep, SCHED_OTHER, &normal);
        ::pthread_join(sweep, nullptr);
    }
    sweeps.clear();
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
    // A file the user could not write itself (its mode, its owner, an access list, a read-only mount) is
    // not replaced either, though the folder would let a new one take its name: writing it in place would
    // have failed.
    if (exists && calls.mayWrite(folder.fd, target.name.c_str()) != 0)
        return Reason(errno);

    FileError result;
    bool inPlace = exists && old.st_nlink > 1;
    if (!inPlace)
        result = ReplaceThroughTemporary(folder.fd, target.name, target.Path(), exists ? &old : nullptr,
                                         bytes, inPlace, path);
    if (inPlace)
        result = WriteInPlace(folder.fd, target.name, old, bytes);
    SweepLater(folder.fd);
    return result;
}

FileError DesignDisk::ReplaceThroughTemporary(int folder, const std::string &name, const std::string &oldPath,
                                              const struct stat *old, std::string_view bytes, bool &inPlace,
                                              const std::string &path)
{
    // The temporary file is private until it takes the old file's mode; a new file gets the mode any
    // new file of this user gets.
    Temporary temporary;
    if (const int error = CreateTemporary(folder, old ? 0600 : 0666, false, temporary); error != 0)
        return Reason(error);
    const auto drop = [&] {
        if (temporary.named)
            calls.unlinkat(folder, temporary.name.c_str());
        if (temporary.fd >= 0)
            calls.close(temporary.fd);
    };
    const auto fail = [&](int error) -> FileError {
        drop();
        return Reason(error);
    };
    if (const int error = WriteAll(calls, temporary.fd, bytes); error != 0)
        return fail(error);
    // A write the system took without writing it shows as a file of the wrong size.
    struct stat written {
    };
    if (::fstat(temporary.fd, &written) != 0 || static_cast<std::size_t>(written.st_size) != bytes.size())
        return fail(EIO);
    if (old) {
        bool ownerKept = true;
        if (const int error = KeepAttributes(temporary.fd, oldPath, *old, ownerKept); error != 0)
            return fail(error);
        if (!ownerKept) {
            drop();
            inPlace = true;
            return {};
        }
    }
    if (holding) {
        // The name goes before the wait, so a look for leftovers finds it locked until the rename.
        if (!temporary.named)
            if (const int error = NameTemporary(folder, temporary); error != 0)
                return fail(error);
        const int folderCopy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        if (folderCopy < 0)
            return fail(errno);
        held.push_back({path, folderCopy, name, std::move(temporary)});
        return {};
    }
    // Some file systems report a lack of space or a failed device only at the sync or the close.
    if (calls.sync(temporary.fd) != 0)
        return fail(errno);
    if (!temporary.named)
        if (const int error = NameTemporary(folder, temporary); error != 0)
            return fail(error);
    if (const int error = Commit(folder, name, temporary); error != 0)
        return Reason(error);
    // The rename is on the disk only once the folder is; a file system that cannot sync a folder says
    // so with EINVAL, and has nothing to sync.
    if (calls.sync(folder) != 0 && errno != EINVAL)
        return Reason(errno);
    return {};
}

int DesignDisk::Commit(int folder, const std::string &name, Temporary &temporary) const
{
    // A second descriptor holds the lock from the close, whose error counts, to the rename. The name
    // goes before the descriptor, so no look for leftovers finds the name with its lock free.
    const int lockHolder = ::fcntl(temporary.fd, F_DUPFD_CLOEXEC, 0);
    int error = calls.close(temporary.fd) == 0 ? 0 : errno;
    temporary.fd = -1;
    if (error == 0 && calls.renameat(folder, temporary.name.c_str(), name.c_str()) != 0)
        error = errno;
    if (error != 0)
        calls.unlinkat(folder, temporary.name.c_str());
    temporary.named = false;
    if (lockHolder >= 0)
        ::close(lockHolder);
    return error;
}

std::vector<DesignDisk::HeldFailure> DesignDisk::FinishHeldReplaces()
{
    HeldGroup group = TakeHeldReplaces();
    return FinishHeld(group);
}

std::vector<DesignDisk::HeldFailure> DesignDisk::FinishHeld(HeldGroup &group) const
{
    std::vector<Held> waiting = std::move(group.files);
    group.files.clear();
    std::vector<HeldFailure> failures;
    // Every file's bytes on the disk before any rename: one sync of each file system they are on, or
    // of the file alone where it is the only one there, since a file system's sync writes whatever
    // else waits on it too.
    std::map<dev_t, std::size_t> count; // a device -> the files waiting on it
    std::vector<dev_t> device(waiting.size(), 0);
    std::vector<int> errors(waiting.size(), 0);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        struct stat info {
        };
        if (::fstat(waiting[i].temporary.fd, &info) != 0)
            errors[i] = errno;
        else
            ++count[device[i] = info.st_dev];
    }
    std::map<dev_t, int> fileSystems; // a device -> the errno of its sync
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (errors[i] != 0)
            continue;
        const int fd = waiting[i].temporary.fd;
        if (count[device[i]] == 1) {
            errors[i] = calls.sync(fd) == 0 ? 0 : errno;
            continue;
        }
        const auto [fileSystem, added] = fileSystems.try_emplace(device[i], 0);
        if (added && calls.syncFileSystem(fd) != 0)
            fileSystem->second = errno;
        // A file system whose sync failed tells which of its files failed by a sync of each.
        if (fileSystem->second != 0 && calls.sync(fd) != 0)
            errors[i] = errno;
    }
    // Then the renames, and one sync of each folder after all of its renames.
    std::map<std::pair<dev_t, ino_t>, std::vector<std::size_t>> folders; // -> the files renamed there
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        Held &file = waiting[i];
        if (errors[i] != 0) {
            calls.unlinkat(file.folder, file.temporary.name.c_str());
            calls.close(file.temporary.fd);
        } else {
            errors[i] = Commit(file.folder, file.name, file.temporary);
        }
        struct stat info {
        };
        if (errors[i] == 0 && ::fstat(file.folder, &info) == 0)
            folders[{info.st_dev, info.st_ino}].push_back(i);
        else if (errors[i] == 0)
            errors[i] = errno;
    }
    for (const auto &[folder, renamed] : folders)
        if (calls.sync(waiting[renamed.front()].folder) != 0 && errno != EINVAL)
            for (const std::size_t i : renamed)
                errors[i] = errno;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        ::close(waiting[i].folder);
        if (errors[i] != 0)
            failures.push_back({waiting[i].path, Reason(errors[i])});
    }
    return failures;
}

FileError DesignDisk::WriteInPlace(int folder, const std::string &name, const struct stat &old,
                                   std::string_view bytes)
{
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool readable = true;
    int fd = calls.openat(folder, name.c_str(), O_RDWR | flags, 0);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = calls.openat(folder, name.c_str(), O_WRONLY | flags, 0);
    }
    if (fd < 0)
        return Reason(errno);
    const auto end = [&](int error) -> FileError {
        const int closed = calls.close(fd);
        if (error == 0 && closed != 0)
            error = errno;
        return error == 0 ? FileError() : Reason(error);
    };
    struct stat opened {
    };
    if (::fstat(fd, &opened) != 0)
        return end(errno);
    // Another file took the name since it was looked at.
    if (!S_ISREG(opened.st_mode) || opened.st_dev != old.st_dev || opened.st_ino != old.st_ino)
        return end(EBUSY);
    std::string kept;
    if (readable)
        if (const int error = ReadWhole(calls, fd, kept); error != 0)
            return end(error);
    // The room the new bytes need beyond the old ones, taken before a byte changes.
    if (bytes.size() > static_cast<std::size_t>(opened.st_size) &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        return end(errno);
    const int error = WriteWhole(calls, fd, bytes, readable);
    if (error != 0 && readable)
        WriteWhole(calls, fd, kept, true);
    return end(error);
}

FileError DesignDisk::CreateDraft(const std::string &path, DraftFile &draft)
{
    const SaveTarget target = ResolveSaveTarget(path);
    if (target.error != 0)
        return Reason(target.error);
    const Descriptor folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0)
        return Reason(errno);
    Temporary temporary;
    const int error = CreateTemporary(folder.fd, 0600, true, temporary);
    SweepLater(folder.fd);
    if (error != 0)
        return Reason(error);
    draft.path = SaveTarget{target.folder, temporary.name}.Path();
    draft.lock = temporary.fd;
    return {};
}

int DesignDisk::CreateTemporary(int folder, mode_t mode, bool nameNow, Temporary &made)
{
    // An unnamed file is named through its descriptor's link in /proc.
    bool unnamed = ::access("/proc/self/fd", X_OK) == 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        Temporary temporary;
        temporary.name = TemporaryName(::getpid(), RandomNumber(attempt));
        if (unnamed) {
            temporary.fd = calls.openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (temporary.fd >= 0) {
                // Nothing else can reach it yet; the lock is there before its name is.
                calls.lock(temporary.fd);
                if (nameNow)
                    if (const int error = NameTemporary(folder, temporary); error != 0) {
                        calls.close(temporary.fd);
                        if (error == EEXIST)
                            continue;
                        return error;
                    }
                made = std::move(temporary);
                return 0;
            }
            if (!NoUnnamedFiles(errno))
                return errno;
            unnamed = false;
        }
        temporary.fd = calls.openat(folder, temporary.name.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (temporary.fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        temporary.named = true;
        // Between the open and the lock a look for leftovers of a run that does not see this one may
        // have taken the name to remove it: then the name is left to it, and another one taken. A file
        // system without locks takes none.
        const bool held = calls.lock(temporary.fd) == 0 || (errno != EWOULDBLOCK && errno != EAGAIN);
        if (!held || !NamesFile(folder, temporary.name.c_str(), temporary.fd)) {
            calls.close(temporary.fd);
            continue;
        }
        made = std::move(temporary);
        return 0;
    }
    return EEXIST;
}

int DesignDisk::NameTemporary(int folder, Temporary &temporary)
{
    const std::string link = "/proc/self/fd/" + std::to_string(temporary.fd);
    if (::linkat(AT_FDCWD, link.c_str(), folder, temporary.name.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return errno;
    temporary.named = true;
    return 0;
}

void DesignDisk::SweepLater(int folder)
{
    struct stat info {
    };
    if (!lookForLeftovers || ::fstat(folder, &info) != 0 || !swept.insert({info.st_dev, info.st_ino}).second)
        return;
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return;
    auto job = std::make_unique<SweepJob>(SweepJob{copy, calls, ::getpid(), ::geteuid()});
    pthread_t sweep;
    if (::pthread_create(&sweep, nullptr, RunSweep, job.get()) == 0) {
        job.release();
        sweeps.push_back(sweep);
    } else {
        RunSweep(job.release());
    }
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
