#pragma once

#include <cstdint>
#include <string_view>

// A save writes the design into "<target>.XXXXXX" beside the target (six letters or digits) and then
// renames it over the target; a run killed between the two leaves that file behind. A file is taken
// for one such leftover of `target` only when its name is exactly that, it is small, and it begins as
// every design this program writes begins: whatever else a user keeps beside a design stays.
bool IsLeftSaveName(std::string_view targetName, std::string_view candidateName);
bool IsLeftSaveContent(std::string_view head, std::uintmax_t size);

// How many bytes of a candidate IsLeftSaveContent needs to see.
inline constexpr std::size_t kLeftSaveHeadLength = 21;
