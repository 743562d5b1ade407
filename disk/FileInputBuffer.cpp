#include "disk/FileInputBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

FileInputBuffer::FileInputBuffer(int fd, std::uintmax_t limit, const DiskCalls &calls)
    : fd(fd), limit(limit), calls(calls)
{
    setg(buffer.data(), buffer.data(), buffer.data());
}

FileInputBuffer::int_type FileInputBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (readError != 0 || pastLimit)
        return traits_type::eof();
    ssize_t got;
    do
        got = calls.read(fd, buffer.data(), buffer.size());
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        readError = errno;
        got = 0;
    }
    taken += static_cast<std::uintmax_t>(got);
    if (taken > limit) {
        // Nothing of the block that went past the limit is given out: the input is cut where it began.
        pastLimit = true;
        got = 0;
    }
    setg(buffer.data(), buffer.data(), buffer.data() + got);
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::streamsize FileInputBuffer::xsgetn(char *s, std::streamsize count)
{
    std::streamsize done = 0;
    while (done < count && underflow() != traits_type::eof()) {
        const std::streamsize part = std::min<std::streamsize>(count - done, egptr() - gptr());
        std::memcpy(s + done, gptr(), static_cast<std::size_t>(part));
        gbump(static_cast<int>(part));
        done += part;
    }
    return done;
}
