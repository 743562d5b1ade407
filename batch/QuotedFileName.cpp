#include "batch/QuotedFileName.h"

#include <cstdio>

namespace {

// The length of the printable UTF-8 character at the start of `text`, or 0 when it is a control
// character, a byte that begins no character, or a sequence that is too long for its code point.
std::size_t PrintableLength(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80)
        return first >= 0x20 && first != 0x7f ? 1 : 0;
    std::size_t length = 0;
    char32_t code = 0;
    if ((first & 0xe0) == 0xc0) {
        length = 2;
        code = first & 0x1f;
    } else if ((first & 0xf0) == 0xe0) {
        length = 3;
        code = first & 0x0f;
    } else if ((first & 0xf8) == 0xf0) {
        length = 4;
        code = first & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    // The C1 controls, and the line and paragraph separators that end a line as LF does.
    if (code < 0xa0 || code == 0x2028 || code == 0x2029)
        return 0;
    return length;
}

// Characters a shell gives a meaning of its own; the name is quoted when it holds one.
bool IsShellSpecial(char c, bool first)
{
    switch (c) {
    case ' ':
    case '!':
    case '"':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case '^':
    case '`':
    case '|':
        return true;
    case '#':
    case '~':
        return first;
    default:
        return false;
    }
}

std::string Escape(unsigned char byte)
{
    switch (byte) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default: {
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", byte);
        return octal;
    }
    }
}

} // namespace

std::string QuotedFileName(std::string_view name)
{
    if (name.empty())
        return "''";
    bool plain = true;
    for (std::size_t at = 0; at < name.size() && plain;) {
        const std::size_t length = PrintableLength(name.substr(at));
        plain = length > 0 && !(length == 1 && IsShellSpecial(name[at], at == 0));
        at += length;
    }
    if (plain)
        return std::string(name);

    // Quoted runs of printable characters; escapes in $'...' between them.
    std::string quoted;
    bool inQuotes = false;
    bool inEscapes = false;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = PrintableLength(name.substr(at));
        if (length == 0) {
            if (inQuotes)
                quoted += '\'';
            if (!inEscapes)
                quoted += "$'";
            inQuotes = false;
            inEscapes = true;
            quoted += Escape(static_cast<unsigned char>(name[at]));
            ++at;
            continue;
        }
        if (inEscapes)
            quoted += '\'';
        inEscapes = false;
        if (name[at] == '\'') {
            if (inQuotes)
                quoted += '\'';
            quoted += "\\'";
            inQuotes = false;
        } else {
            if (!inQuotes)
                quoted += '\'';
            inQuotes = true;
            quoted.append(name.substr(at, length));
        }
        at += length;
    }
    if (inQuotes || inEscapes)
        quoted += '\'';
    return quoted;
}

std::string QuotedWhenUnprintable(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = PrintableLength(text.substr(at));
        if (length == 0)
            return QuotedFileName(text);
        at += length;
    }
    return std::string(text);
}
