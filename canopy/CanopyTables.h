#pragma once

#include "canopy/Colour.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

// One pair of an outline stream. (-1, -1) starts a polyline, (-2, -2) announces a white-fill seed,
// (0, 0) ends the stream, and any pair with x > 0 and y > 0 is a line target.
struct OutlinePoint {
    std::int32_t x;
    std::int32_t y;
};

inline constexpr OutlinePoint kStartMarker{-1, -1};
inline constexpr OutlinePoint kWhiteFillMarker{-2, -2};

// Walkers honour at most this many pairs (2000 bytes of 8-byte pairs).
inline constexpr int kMaxOutlinePairs = 250;
// Panel walkers stop after row index 40.
inline constexpr int kMaxPanelRows = 41;
inline constexpr int kMaxLinks = 4;

// One colourable region: top or bottom panel, rib, stabilizer or slider.
struct PanelRecord {
    std::int32_t id;    // > 0; a row whose id is 0 ends the table
    std::int32_t seedX; // a point strictly inside the region, relative to the drawing origin
    std::int32_t seedY;
    COLORREF colour;               // run-time state: white means not coloured
    char name[4];                  // as written in design files and on the form; " 1R" keeps its space
    std::int32_t links[kMaxLinks]; // ids of the other panels of the cell; a list ends at its first 0
};

// A name or code of four NUL-padded bytes: a three-character one has no terminator to rely on.
inline std::string_view FixedText(const char (&text)[4])
{
    const void *end = std::memchr(text, 0, sizeof text);
    return {text, end ? static_cast<std::size_t>(static_cast<const char *>(end) - text) : sizeof text};
}
inline std::string_view NameOf(const PanelRecord &panel)
{
    return FixedText(panel.name);
}

// The groups of a panel table follow the top panels in this order, each from the row of a fixed name;
// the design file and the order form head each group there. Names are compared whole.
enum class GroupHeading { None, Bottom, Ribs, Stabilizers, Slider };
// The heading that comes before the row of this name; None for a row inside a group.
constexpr GroupHeading HeadingBefore(std::string_view name)
{
    if (name == "1B")
        return GroupHeading::Bottom;
    if (name == " 1R")
        return GroupHeading::Ribs;
    if (name == "1S")
        return GroupHeading::Stabilizers;
    if (name == "SL")
        return GroupHeading::Slider;
    return GroupHeading::None;
}

using OutlineTable = std::span<const OutlinePoint>;
using PanelTable = std::span<const PanelRecord>;

// The constant drawings and panel tables of the two kinds. Each panel table ends with an all-zero row.
OutlineTable SevenCellOutline();
OutlineTable NineCellOutline();
PanelTable SevenCellPanels();
PanelTable NineCellPanels();
