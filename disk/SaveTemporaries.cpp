#include "disk/SaveTemporaries.h"

#include "disk/ProcessFileName.h"

namespace {

constexpr std::string_view kPrefix = ".tovrila-";

} // namespace

std::string TemporaryName(int pid, std::uint32_t random)
{
    return ProcessFileName(kPrefix, pid, random);
}

int TemporaryOwner(std::string_view name)
{
    return ProcessFileNamePid(kPrefix, name);
}
