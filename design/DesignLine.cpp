#include "design/DesignLine.h"

#include <istream>

bool ReadDesignLine(std::istream &in, std::string &line)
{
    char buffer[kMaxDesignLineLength + 1];
    in.getline(buffer, sizeof buffer);
    std::streamsize length = in.gcount();
    const bool ok = !in.fail();
    // gcount counts the '\n' when one was taken; a line cut at the end of the input has none.
    if (ok && !in.eof() && length > 0)
        --length;
    line.assign(buffer, static_cast<std::size_t>(length));
    return ok;
}
