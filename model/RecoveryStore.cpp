#include "model/RecoveryStore.h"

#include "disk/DesignDisk.h"
#include "model/CanopyDesign.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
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
// other file, or one larger than a copy can be.
bool ReadCopyFile(int folder, const char *name, std::string &bytes, timespec &modified)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {
    };
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
              info.st_size <= kMaxCopySize;
    if (ok) {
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
    char name[48];
    std::snprintf(name, sizeof name, "recovery-%d-%08x", pid, static_cast<unsigned>(random));
    return name;
}

bool IsRecoveryFileName(std::string_view name)
{
    if (!name.starts_with(kPrefix))
        return false;
    name.remove_prefix(kPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || name[0] == '0' || dash > 10)
        return false;
    for (const char c : name.substr(0, dash))
        if (c < '0' || c > '9')
            return false;
    const std::string_view random = name.substr(dash + 1);
    return random.size() == 8 && std::all_of(random.begin(), random.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

CRecoveryStore::CRecoveryStore(std::string folder, DesignDisk &disk, ProcessIdentity self,
                               std::uint32_t random)
    : folder(std::move(folder)), disk(disk), self(std::move(self))
{
    if (!this->folder.empty())
        ownPath = this->folder + '/' + RecoveryFileName(this->self.pid, random);
}

CRecoveryStore::Kept CRecoveryStore::Keep(const CCanopyDesign &design)
{
    if (design.UnsavedKinds().empty()) {
        const bool had = !written.empty() || !adopted.empty();
        Remove();
        return had ? Kept::Removed : Kept::Nothing;
    }
    const std::string bytes = EncodeRecoveryCopy(CopyOfDesign(design, self));
    if (bytes == written)
        return Kept::Unchanged;
    if (ownPath.empty() || !MakeFolders(folder) || disk.Replace(ownPath, bytes))
        return Kept::Failed;
    written = bytes;
    RemoveAdopted();
    return Kept::Written;
}

void CRecoveryStore::Remove()
{
    if (!written.empty())
        ::unlink(ownPath.c_str());
    written.clear();
    RemoveAdopted();
}

void CRecoveryStore::RemoveAdopted()
{
    for (const std::string &path : adopted)
        ::unlink(path.c_str());
    adopted.clear();
}

std::vector<StaleRecovery> CRecoveryStore::StaleCopies() const
{
    std::vector<std::pair<timespec, StaleRecovery>> found;
    DIR *entries = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!entries)
        return {};
    const int fd = ::dirfd(entries);
    while (const dirent *entry = ::readdir(entries)) {
        const std::string path = folder + '/' + entry->d_name;
        if (!IsRecoveryFileName(entry->d_name) || path == ownPath)
            continue;
        std::string bytes;
        timespec modified{};
        if (!ReadCopyFile(fd, entry->d_name, bytes, modified))
            continue;
        std::optional<RecoveryCopy> copy = DecodeRecoveryCopy(bytes);
        // A copy whose process is still there is another window's work in progress.
        if (copy && !StillRunning(copy->owner))
            found.push_back({modified, {path, std::move(*copy)}});
    }
    ::closedir(entries);
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        if (a.first.tv_sec != b.first.tv_sec)
            return a.first.tv_sec > b.first.tv_sec;
        if (a.first.tv_nsec != b.first.tv_nsec)
            return a.first.tv_nsec > b.first.tv_nsec;
        return a.second.path < b.second.path;
    });
    std::vector<StaleRecovery> stale;
    for (auto &[modified, copy] : found)
        stale.push_back(std::move(copy));
    return stale;
}

bool CRecoveryStore::Holds(const std::string &path) const
{
    const std::string_view name = std::string_view(path).substr(std::min(path.size(), folder.size() + 1));
    return !folder.empty() && path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/' && IsRecoveryFileName(name) && path != ownPath;
}

void CRecoveryStore::Discard(const std::string &path)
{
    if (Holds(path))
        ::unlink(path.c_str());
}

void CRecoveryStore::Adopt(const std::string &path)
{
    if (Holds(path))
        adopted.push_back(path);
}
