#pragma once

#include <array>
#include <streambuf>

// Reads an open file descriptor in blocks of 64 KB, so a reader holds one block and never the whole
// file. A failed read ends the input as the end of the file would, and is kept in error() (an errno
// value, 0 while every read succeeded) so the caller can tell a cut-short file from a whole one. The
// descriptor stays the caller's.
class FileInputBuffer : public std::streambuf
{
public:
    explicit FileInputBuffer(int fd);
    FileInputBuffer(const FileInputBuffer &) = delete;
    FileInputBuffer &operator=(const FileInputBuffer &) = delete;

    int error() const { return readError; }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char *s, std::streamsize count) override;

private:
    int fd;
    int readError = 0;
    std::array<char, 64 * 1024> buffer;
};
