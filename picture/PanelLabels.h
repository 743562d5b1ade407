#pragma once

#include <cstdint>
#include <vector>

// A picture's pixels by the panel row each shows: -1 where it shows none (a line, a seam's mix, the sky,
// the paper). Row after row, width x height.
struct PanelIdMap {
    int width = 0;
    int height = 0;
    std::vector<std::int8_t> rows;

    int At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return -1;
        return rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

// Where a panel's label goes: the top-left corner of its box, in the map's pixels.
struct LabelPlace {
    int row;
    int x;
    int y;
};

// For each panel row of the map that has room for it, the box of boxWidth x boxHeight pixels that lies
// wholly on that row's pixels, the one whose centre is nearest the centre of the row's pixels (the
// first such in reading order on a tie). Rows without room are left out, so a label never runs over a
// line or another panel and two labels never meet. In the order of the rows.
std::vector<LabelPlace> PlaceLabels(const PanelIdMap &map, int boxWidth, int boxHeight);
