#include "designfile/CrLfInputBuffer.h"

CrLfInputBuffer::CrLfInputBuffer(std::streambuf *source) : source(source)
{
    setg(buffer.data(), buffer.data(), buffer.data());
}

CrLfInputBuffer::int_type CrLfInputBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());

    const std::streamsize got = source->sgetn(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (got <= 0)
        return traits_type::eof();

    // Translated in place: the output never runs ahead of the input.
    char *out = buffer.data();
    for (std::streamsize i = 0; i < got; ++i) {
        const char c = buffer[static_cast<std::size_t>(i)];
        if (c == '\r') {
            const bool lfFollows = i + 1 < got ? buffer[static_cast<std::size_t>(i) + 1] == '\n'
                                               : source->sgetc() == traits_type::to_int_type('\n');
            if (lfFollows) {
                if (i + 1 < got)
                    ++i;
                else
                    source->sbumpc();
                *out++ = '\n';
                continue;
            }
        }
        *out++ = c;
    }
    setg(buffer.data(), buffer.data(), out);
    return traits_type::to_int_type(*gptr());
}
