#include "designfile/DesignLine.h"

#include <istream>

// The same states and results as in.getline(buffer, 255), taken straight from the stream's buffer: a
// file may hold millions of lines, and this runs once for each.
bool ReadDesignLine(std::istream &in, std::string &line)
{
    using Traits = std::istream::traits_type;
    line.clear();
    const std::istream::sentry ready(in, true);
    if (!ready) {
        in.setstate(std::ios::failbit);
        return false;
    }
    std::streambuf *source = in.rdbuf();
    char buffer[kMaxDesignLineLength];
    std::size_t length = 0;
    std::ios::iostate state = std::ios::goodbit;
    for (;;) {
        if (length == sizeof buffer) {
            // A full buffer takes the line end that follows, and nothing else.
            const Traits::int_type next = source->sgetc();
            if (Traits::eq_int_type(next, Traits::eof()))
                state |= std::ios::eofbit;
            else if (Traits::eq_int_type(next, Traits::to_int_type('\n')))
                source->sbumpc();
            else
                state |= std::ios::failbit;
            break;
        }
        const Traits::int_type c = source->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            state |= length == 0 ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit;
            break;
        }
        if (Traits::eq_int_type(c, Traits::to_int_type('\n')))
            break;
        buffer[length++] = Traits::to_char_type(c);
    }
    line.assign(buffer, length);
    if (state != std::ios::goodbit)
        in.setstate(state);
    return (state & std::ios::failbit) == 0;
}
