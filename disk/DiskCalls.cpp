#include "disk/DiskCalls.h"

#include "disk/ProcessIdentity.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DiskCalls::DiskCalls()
    : openat([](int folder, const char *name, int flags, mode_t mode) {
          return ::openat(folder, name, flags, mode);
      }),
      write([](int fd, const void *data, std::size_t size) { return ::write(fd, data, size); }),
      read([](int fd, void *data, std::size_t size) { return ::read(fd, data, size); }),
      sync([](int fd) { return ::fsync(fd); }), syncFileSystem([](int fd) { return ::syncfs(fd); }),
      close([](int fd) { return ::close(fd); }), renameat([](int folder, const char *from, const char *to) {
          return ::renameat(folder, from, folder, to);
      }),
      unlinkat([](int folder, const char *name) { return ::unlinkat(folder, name, 0); }),
      mayWrite([](int folder, const char *name) { return ::faccessat(folder, name, W_OK, AT_EACCESS); }),
      truncate([](int fd, off_t size) { return ::ftruncate(fd, size); }),
      lock([](int fd) { return ::flock(fd, LOCK_EX | LOCK_NB); }), processGone(ProcessGone)
{
}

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
