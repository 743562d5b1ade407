#include "batch/FileUri.h"

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view text, std::string_view other)
{
    if (text.size() != other.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (LowerAscii(text[i]) != LowerAscii(other[i]))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && EqualsNoCase(text.substr(0, start.size()), start);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// The rules are g_filename_from_uri's on a POSIX system, written out so that a program that needs
// nothing else of GLib does not load it: the scheme in any case, then "///", "//HOST/" or "/"; no '#'
// after the scheme; the path's escapes two hexadecimal digits each, never of NUL or '/', every other
// byte (a space, a byte of no UTF-8 character) kept as it is. GLib also checks a host's form and refuses
// one with an escape of ASCII; only "localhost" is taken here, and it has neither.
std::optional<std::string> PathOfFileArgument(std::string_view argument)
{
    if (!StartsWithNoCase(argument, "file:"))
        return std::string(argument);
    // GLib makes a file URI with every '?' escaped, so one left bare starts a query, which names no file;
    // GLib itself would keep it in the name. A NUL would cut the URI short of what was given.
    if (argument.find_first_of(std::string_view("?#\0", 3)) != std::string_view::npos)
        return std::nullopt;
    std::string_view rest = argument.substr(5);
    if (rest.starts_with("///")) {
        rest.remove_prefix(2);
    } else if (rest.starts_with("//")) {
        // A file of this machine only: "localhost" in any case.
        const std::size_t slash = rest.find('/', 2);
        if (slash == std::string_view::npos || !EqualsNoCase(rest.substr(2, slash - 2), "localhost"))
            return std::nullopt;
        rest.remove_prefix(slash);
    } else if (!rest.starts_with('/')) {
        return std::nullopt;
    }
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        if (i + 2 >= rest.size())
            return std::nullopt;
        const int high = HexDigit(rest[i + 1]);
        const int low = HexDigit(rest[i + 2]);
        const int byte = high < 0 || low < 0 ? 0 : high * 16 + low;
        if (byte == 0 || byte == '/')
            return std::nullopt;
        path += static_cast<char>(byte);
        i += 2;
    }
    return path;
}
