#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <sys/types.h>

// The system calls through which the program's files are written and read, each with the meaning and
// the errno of the call it is named after. A default-made table makes the calls as they are; a test
// replaces one to make it fail as a disk can (a full disk, an error on the last sync), with everything
// else unchanged.
struct DiskCalls {
    std::function<int(int folder, const char *name, int flags, mode_t mode)> openat;
    std::function<ssize_t(int fd, const void *data, std::size_t size)> write;
    std::function<ssize_t(int fd, void *data, std::size_t size)> read;
    // A file's data and size to the disk (fsync).
    std::function<int(int fd)> sync;
    // Everything written to the file system that holds the open file, to its disk (syncfs).
    std::function<int(int fd)> syncFileSystem;
    // Releases the descriptor even when it fails, as close does on this system.
    std::function<int(int fd)> close;
    std::function<int(int folder, const char *from, const char *to)> renameat;
    std::function<int(int folder, const char *name)> unlinkat;
    // Whether this user may write the file itself, by its mode, its owner and its access list, as the
    // system judges for the effective user (faccessat with W_OK and AT_EACCESS): 0, or -1 with errno.
    std::function<int(int folder, const char *name)> mayWrite;
    // A file's size set (ftruncate).
    std::function<int(int fd, off_t size)> truncate;
    // An exclusive lock on the open file, taken at once or not at all (flock with LOCK_EX | LOCK_NB):
    // 0, or -1 with errno, EWOULDBLOCK while another open file holds it.
    std::function<int(int fd)> lock;
    // Whether the process of that pid has ended, as far as this process can see: a hint only, since a
    // process of another pid namespace or another machine is not seen at all (ProcessGone).
    std::function<bool(int pid)> processGone;

    DiskCalls();
};

// Writes all of `bytes` at the file's offset through `calls.write`, again after an interrupted call: 0
// when every byte was written, else the errno of the write that failed (EIO for one that wrote nothing).
int WriteAll(const DiskCalls &calls, int fd, std::string_view bytes);
