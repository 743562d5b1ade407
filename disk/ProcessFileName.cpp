#include "disk/ProcessFileName.h"

#include <cstdio>

namespace {

constexpr std::size_t kRandomDigits = 8;

bool IsLowerHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

std::string ProcessFileName(std::string_view prefix, int pid, std::uint32_t random)
{
    char tail[32];
    std::snprintf(tail, sizeof tail, "%d-%08x", pid, static_cast<unsigned>(random));
    return std::string(prefix) + tail;
}

int ProcessFileNamePid(std::string_view prefix, std::string_view name)
{
    if (!name.starts_with(prefix))
        return 0;
    name.remove_prefix(prefix.size());
    // The pid as %d writes a positive one: no sign, no leading zero.
    if (name.empty() || name[0] < '1' || name[0] > '9')
        return 0;
    int pid = 0;
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
        pid = pid * 10 + (name[digits] - '0');
        if (pid > kLargestPid)
            return 0;
        ++digits;
    }
    name.remove_prefix(digits);
    if (name.size() != 1 + kRandomDigits || name[0] != '-')
        return 0;
    for (const char c : name.substr(1))
        if (!IsLowerHexDigit(c))
            return 0;
    return pid;
}
