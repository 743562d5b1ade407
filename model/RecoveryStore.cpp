#include "model/RecoveryStore.h"

#include "disk/Descriptor.h"
#include "disk/ProcessFileName.h"
#include "model/CanopyDesign.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kPrefix = "recovery-";
// A copy is a few kilobytes; a file far larger is none of this program's.
constexpr off_t kMaxCopySize = 4 << 20;

bool IsAbsolute(const char *path)
{
    return path && path[0] == '/';
}

// Makes the folder and those above it that are missing, private as the state folders of a user are.
bool MakeFolders(const std::string &path)
{
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The bytes of a plain file of this user in the folder, read without following a link; false for any
// other file, or one larger than a copy can be. `held` tells that a run holds the file's lock.
bool ReadCopyFile(int folder, const char *name, std::string &bytes, timespec &modified, bool &held)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {
    };
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
              info.st_size <= kMaxCopySize;
    if (ok) {
        // A file system without locks tells nothing: the owner's pid is the only proof then.
        held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        modified = info.st_mtim;
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return ok;
}

// A temporary of a copy being written: "." and the copy's name.
bool IsTemporaryName(std::string_view name)
{
    return name.starts_with('.') && IsRecoveryFileName(name.substr(1));
}

// Removes a temporary whose writer is gone: its lock is free (a writer holds it from the creation to the
// rename), and the name still holds the file that was locked.
void RemoveBrokenTemporary(int folder, const char *name, const DiskCalls &calls)
{
    const Descriptor fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened {
    }, named{};
    if (fd.fd < 0 || ::fstat(fd.fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != ::geteuid() || ::flock(fd.fd, LOCK_EX | LOCK_NB) != 0)
        return;
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        calls.unlinkat(folder, name);
}

} // namespace

std::string RecoveryFolder(const char *stateHome, const char *home)
{
    if (IsAbsolute(stateHome))
        return std::string(stateHome) + "/tovrila";
    if (IsAbsolute(home))
        return std::string(home) + "/.local/state/tovrila";
    return {};
}

std::string RecoveryFileName(int pid, std::uint32_t random)
{
    return ProcessFileName(kPrefix, pid, random);
}

bool IsRecoveryFileName(std::string_view name)
{
    return ProcessFileNamePid(kPrefix, name) != 0;
}

CRecoveryStore::CRecoveryStore(std::string folder, ProcessIdentity self, std::uint32_t random,
                               DiskCalls calls, Clock clock)
    : folder(std::move(folder)), self(std::move(self)), calls(std::move(calls)), clock(std::move(clock))
{
    while (this->folder.size() > 1 && this->folder.back() == '/')
        this->folder.pop_back();
    if (!this->folder.empty()) {
        ownName = RecoveryFileName(this->self.pid, random);
        ownPath = this->folder + '/' + ownName;
    }
    if (!this->clock)
        this->clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
}

int CRecoveryStore::OpenFolder(bool make)
{
    refusal = FolderRefusal::None;
    const std::size_t slash = folder.rfind('/');
    if (folder.empty() || slash == std::string::npos || slash + 1 == folder.size())
        return -1;
    const std::string parent = slash == 0 ? std::string("/") : folder.substr(0, slash);
    const std::string name = folder.substr(slash + 1);
    if (make && !MakeFolders(parent))
        return -1;
    // The folders above are the user's own way to the state folder, links included; only the folder of
    // the copies itself is never followed.
    const Descriptor above(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (above.fd < 0)
        return -1;
    if (make && ::mkdirat(above.fd, name.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::openat(above.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {
    };
    if (fd < 0) {
        if (::fstatat(above.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
            refusal = FolderRefusal::Link;
        return -1;
    }
    if (::fstat(fd, &info) != 0)
        refusal = FolderRefusal::NotOwn;
    else if (info.st_uid != ::geteuid())
        refusal = FolderRefusal::NotOwn;
    else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        refusal = FolderRefusal::OpenToOthers;
    if (refusal != FolderRefusal::None) {
        ::close(fd);
        return -1;
    }
    // The copies hold the user's work: a folder others may look into is made private, as one this
    // program makes is.
    if ((info.st_mode & 07777) != 0700)
        ::fchmod(fd, 0700);
    return fd;
}

bool CRecoveryStore::WriteCopy(int dir, const std::string &bytes)
{
    const std::string temporary = '.' + ownName;
    int fd = calls.openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Left by a write of a process of this pid and number that was killed; this run's own name.
        calls.unlinkat(dir, temporary.c_str());
        fd = calls.openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        return false;
    // Held until the rename, so another run's sweep never takes this temporary for a broken one, and
    // then as long as it is this run's copy, so no other run takes the copy for one of a run that is
    // gone, whatever its pid tells there (another pid namespace, another machine on a network home). A
    // second descriptor keeps it past the close, which comes first since some file systems report a
    // failed write only there.
    ::flock(fd, LOCK_EX);
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    bool ok = WriteAll(calls, fd, bytes) == 0 && calls.sync(fd) == 0;
    ok = calls.close(fd) == 0 && ok;
    ok = ok && calls.renameat(dir, temporary.c_str(), ownName.c_str()) == 0;
    if (!ok) {
        if (lock >= 0)
            ::close(lock);
        calls.unlinkat(dir, temporary.c_str());
        return false;
    }
    ReleaseLock();
    ownLock = lock;
    // A file system that cannot sync a folder says so with EINVAL, and has nothing to sync.
    return calls.sync(dir) == 0 || errno == EINVAL;
}

CRecoveryStore::Kept CRecoveryStore::Keep(const CCanopyDesign &design)
{
    if (design.UnsavedKinds().empty()) {
        const bool had = kept.has_value() || !adopted.empty();
        Remove();
        return had ? Kept::Removed : Kept::Nothing;
    }
    RecoveryCopy copy = CopyOfDesign(design, self);
    if (kept == copy)
        return Kept::Unchanged;
    const Descriptor dir(ownPath.empty() ? -1 : OpenFolder(true));
    if (dir.fd < 0)
        return refusal != FolderRefusal::None ? Kept::Refused : Kept::Failed;
    RecoveryCopy stamped = copy;
    stamped.written = clock();
    if (!WriteCopy(dir.fd, EncodeRecoveryCopy(stamped)))
        return Kept::Failed;
    kept = std::move(copy);
    RemoveAdopted();
    return Kept::Written;
}

void CRecoveryStore::Unlink(const std::string &name)
{
    const Descriptor dir(OpenFolder(false));
    if (dir.fd >= 0)
        calls.unlinkat(dir.fd, name.c_str());
}

CRecoveryStore::~CRecoveryStore()
{
    ReleaseLock();
}

void CRecoveryStore::ReleaseLock()
{
    if (ownLock >= 0)
        ::close(ownLock);
    ownLock = -1;
}

void CRecoveryStore::Remove()
{
    if (kept)
        Unlink(ownName);
    ReleaseLock();
    kept.reset();
    RemoveAdopted();
}

void CRecoveryStore::RemoveAdopted()
{
    for (const std::string &path : adopted)
        Unlink(NameHeld(path));
    adopted.clear();
}

std::vector<StaleRecovery> CRecoveryStore::StaleCopies()
{
    const int fd = OpenFolder(false);
    DIR *entries = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!entries) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    std::vector<std::pair<timespec, StaleRecovery>> found;
    while (const dirent *entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (IsTemporaryName(name) && name.substr(1) != ownName)
            RemoveBrokenTemporary(fd, entry->d_name, calls);
        if (!IsRecoveryFileName(name) || name == ownName)
            continue;
        std::string bytes;
        timespec modified{};
        bool held = false;
        if (!ReadCopyFile(fd, entry->d_name, bytes, modified, held))
            continue;
        std::optional<RecoveryCopy> copy = DecodeRecoveryCopy(bytes);
        // A copy whose process is still there, or whose lock a run holds, is another window's work in
        // progress.
        if (!copy || held || StillRunning(copy->owner))
            continue;
        const std::int64_t written = copy->written > 0 ? copy->written : modified.tv_sec;
        found.push_back({modified, {folder + '/' + entry->d_name, std::move(*copy), written}});
    }
    ::closedir(entries);
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        if (a.second.written != b.second.written)
            return a.second.written > b.second.written;
        if (a.first.tv_sec != b.first.tv_sec)
            return a.first.tv_sec > b.first.tv_sec;
        if (a.first.tv_nsec != b.first.tv_nsec)
            return a.first.tv_nsec > b.first.tv_nsec;
        return a.second.path < b.second.path;
    });
    std::vector<StaleRecovery> stale;
    stale.reserve(found.size());
    for (auto &[modified, copy] : found)
        stale.push_back(std::move(copy));
    return stale;
}

std::string CRecoveryStore::NameHeld(const std::string &path) const
{
    if (folder.empty() || path.size() <= folder.size() + 1 || !path.starts_with(folder) ||
        path[folder.size()] != '/')
        return {};
    const std::string name = path.substr(folder.size() + 1);
    return IsRecoveryFileName(name) && name != ownName ? name : std::string();
}

void CRecoveryStore::Discard(const std::string &path)
{
    if (const std::string name = NameHeld(path); !name.empty())
        Unlink(name);
}

void CRecoveryStore::Adopt(const std::string &path)
{
    if (!NameHeld(path).empty())
        adopted.push_back(path);
}
