#pragma once

#include "disk/DiskCalls.h"

#include <array>
#include <cstdint>
#include <limits>
#include <streambuf>

// Reads an open file descriptor in blocks of 64 KB, so a reader holds one block and never the whole
// file. A failed read ends the input as the end of the file would, and is kept in error() (an errno
// value, 0 while every read succeeded) so the caller can tell a cut-short file from a whole one. At most
// `limit` bytes are taken: a file that holds more, or grows past it while it is read, ends the input
// there with overLimit() set, having read no more than one block beyond the limit. The descriptor stays
// the caller's.
class FileInputBuffer : public std::streambuf
{
public:
    explicit FileInputBuffer(int fd, std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max(),
                             const DiskCalls &calls = DiskCalls());
    FileInputBuffer(const FileInputBuffer &) = delete;
    FileInputBuffer &operator=(const FileInputBuffer &) = delete;

    int error() const { return readError; }
    bool overLimit() const { return pastLimit; }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char *s, std::streamsize count) override;

private:
    int fd;
    std::uintmax_t limit;
    std::uintmax_t taken = 0;
    DiskCalls calls;
    int readError = 0;
    bool pastLimit = false;
    std::array<char, 64 * 1024> buffer;
};
