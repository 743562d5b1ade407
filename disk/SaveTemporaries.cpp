#include "disk/SaveTemporaries.h"

#include <climits>
#include <cstdio>

namespace {

constexpr std::string_view kPrefix = ".tovrila-";
constexpr std::size_t kRandomDigits = 8;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

std::string TemporaryName(int pid, std::uint32_t random)
{
    char name[40];
    std::snprintf(name, sizeof name, ".tovrila-%d-%08x", pid, static_cast<unsigned>(random));
    return name;
}

int TemporaryOwner(std::string_view name)
{
    if (!name.starts_with(kPrefix))
        return 0;
    name.remove_prefix(kPrefix.size());
    // The pid as %d writes a positive one: no sign, no leading zero.
    if (name.empty() || name[0] < '1' || name[0] > '9')
        return 0;
    long long pid = 0;
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
        pid = pid * 10 + (name[digits] - '0');
        if (pid > INT_MAX)
            return 0;
        ++digits;
    }
    name.remove_prefix(digits);
    if (name.size() != 1 + kRandomDigits || name[0] != '-')
        return 0;
    for (const char c : name.substr(1))
        if (!IsHexDigit(c))
            return 0;
    return static_cast<int>(pid);
}
