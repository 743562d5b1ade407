#pragma once

#include "disk/DiskCalls.h"

#include <cerrno>
#include <cstddef>
#include <sys/types.h>
#include <unistd.h>

// The ways a disk fails the program's own writes, each on one call with the errno a real disk gives.
enum class DiskFault { FullDisk, VanishingWrite, FailedSync, FailedClose, FailedRename, NoRightToCreate };

// The system calls as they are but the one that fails with `fault`; the calls of every other file (the
// old file's, the folder's) go through.
inline DiskCalls FailingCalls(DiskFault fault)
{
    DiskCalls calls;
    const auto fail = [](int error) {
        errno = error;
        return -1;
    };
    switch (fault) {
    case DiskFault::FullDisk:
        calls.write = [fail](int, const void *, std::size_t) { return ssize_t(fail(ENOSPC)); };
        break;
    case DiskFault::VanishingWrite:
        calls.write = [](int, const void *, std::size_t size) { return ssize_t(size); };
        break;
    case DiskFault::FailedSync:
        calls.sync = [fail](int) { return fail(EIO); };
        break;
    case DiskFault::FailedClose:
        calls.close = [fail](int fd) {
            ::close(fd);
            return fail(EIO);
        };
        break;
    case DiskFault::FailedRename:
        calls.renameat = [fail](int, const char *, const char *) { return fail(EIO); };
        break;
    case DiskFault::NoRightToCreate:
        calls.openat = [fail](int, const char *, int, mode_t) { return fail(EACCES); };
        break;
    }
    return calls;
}
