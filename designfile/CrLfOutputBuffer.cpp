#include "designfile/CrLfOutputBuffer.h"

#include <algorithm>

CrLfOutputBuffer::CrLfOutputBuffer(std::streambuf *sink) : sink(sink)
{
    setp(buffer.data(), buffer.data() + buffer.size());
}

CrLfOutputBuffer::~CrLfOutputBuffer()
{
    Drain();
}

bool CrLfOutputBuffer::Drain()
{
    const char *begin = pbase();
    const char *const end = pptr();
    setp(buffer.data(), buffer.data() + buffer.size());

    static constexpr char kCrLf[] = {'\r', '\n'};
    while (begin != end) {
        const char *const lf = std::find(begin, end, '\n');
        const std::streamsize run = lf - begin;
        if (run > 0 && sink->sputn(begin, run) != run)
            return false;
        if (lf == end)
            break;
        if (sink->sputn(kCrLf, 2) != 2)
            return false;
        begin = lf + 1;
    }
    return true;
}

CrLfOutputBuffer::int_type CrLfOutputBuffer::overflow(int_type c)
{
    if (!Drain())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int CrLfOutputBuffer::sync()
{
    if (!Drain())
        return -1;
    return sink->pubsync();
}
