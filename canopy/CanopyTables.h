#pragma once

#include "canopy/Colour.h"

#include <cstdint>
#include <span>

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
    std::int32_t id;     // > 0; a row whose id is 0 ends the table
    std::int32_t seedX;  // a point strictly inside the region, relative to the drawing origin
    std::int32_t seedY;
    COLORREF colour;     // run-time state: white means not coloured
    char name[4];        // as written in design files and on the form; " 1R" keeps its space
    std::int32_t links[kMaxLinks]; // ids of the other panels of the cell; a list ends at its first 0
};

using OutlineTable = std::span<const OutlinePoint>;
using PanelTable = std::span<const PanelRecord>;

// The constant drawings and panel tables of the two kinds. Each panel table ends with an all-zero row.
OutlineTable SevenCellOutline();
OutlineTable NineCellOutline();
PanelTable SevenCellPanels();
PanelTable NineCellPanels();
