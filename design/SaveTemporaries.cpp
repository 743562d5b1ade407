#include "design/SaveTemporaries.h"

namespace {

// Far more than the largest design: five texts of a few hundred bytes and fifty short lines.
constexpr std::uintmax_t kMaxLeftSaveSize = 64 * 1024;

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool IsLeftSaveName(std::string_view targetName, std::string_view candidateName)
{
    constexpr std::size_t kSuffix = 7; // a dot and six letters or digits
    if (targetName.empty() || candidateName.size() != targetName.size() + kSuffix ||
        !candidateName.starts_with(targetName) || candidateName[targetName.size()] != '.')
        return false;
    for (const char c : candidateName.substr(targetName.size() + 1))
        if (!IsLetterOrDigit(c))
            return false;
    return true;
}

bool IsLeftSaveContent(std::string_view head, std::uintmax_t size)
{
    // The kind line and the start of the name line, as the writer puts them at the start of every file.
    constexpr std::string_view kSeven = "7-cell canopy\r\nName: ";
    constexpr std::string_view kNine = "9-cell canopy\r\nName: ";
    static_assert(kSeven.size() == kLeftSaveHeadLength && kNine.size() == kLeftSaveHeadLength);
    return size <= kMaxLeftSaveSize && (head.starts_with(kSeven) || head.starts_with(kNine));
}
