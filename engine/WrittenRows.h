#pragma once

#include "engine/RasterSurface.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The part of a picture written since it was last forgotten, as runs of rows: a fill's painted spans,
// and a block as one run on each of its rows. Whoever compares the picture with a copy of it looks at
// these runs alone, so what that costs follows what was painted, not the box around it: the panels a
// click with the ribs following fills lie far apart, and their box is most of the picture.
//
// Runs may overlap. Past kLimit runs (or two a row) they are merged into one run per row, from the first
// pixel written on it to the last, so that a picture written often and never compared keeps a bounded
// list.
class WrittenRows
{
public:
    struct Run {
        int y;
        int left;
        int right; // excluded
    };
    static constexpr std::size_t kLimit = 4096;

    explicit WrittenRows(int height = 0) : height(std::max(height, 0)) {}

    int Height() const { return height; }
    bool Empty() const { return runs.empty(); }
    const std::vector<Run> &Runs() const { return runs; }

    // Pixels left .. right - 1 of row y were written; rows outside the picture are left out.
    void Add(int y, int left, int right)
    {
        if (y < 0 || y >= height || right <= left)
            return;
        if (runs.size() >= std::max(kLimit, 2 * static_cast<std::size_t>(height))) [[unlikely]]
            Merge();
        runs.push_back({y, left, right});
    }
    void Add(const Rect &rect)
    {
        if (rect.IsEmpty())
            return;
        for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, height); ++y)
            Add(y, rect.left, rect.right);
    }

    // The smallest rectangle that holds every run.
    Rect Bounds() const
    {
        Rect box;
        for (const Run &run : runs)
            box = UnionRect(box, {run.left, run.y, run.right, run.y + 1});
        return box;
    }

    // Nothing written.
    void Forget() { runs.clear(); }

private:
    // One run per row that holds any, covering all of that row's runs.
    void Merge()
    {
        std::vector<int> lefts(static_cast<std::size_t>(height), INT32_MAX);
        std::vector<int> rights(static_cast<std::size_t>(height), INT32_MIN);
        for (const Run &run : runs) {
            const auto row = static_cast<std::size_t>(run.y);
            lefts[row] = std::min(lefts[row], run.left);
            rights[row] = std::max(rights[row], run.right);
        }
        runs.clear();
        for (int y = 0; y < height; ++y)
            if (lefts[static_cast<std::size_t>(y)] < rights[static_cast<std::size_t>(y)])
                runs.push_back({y, lefts[static_cast<std::size_t>(y)], rights[static_cast<std::size_t>(y)]});
    }

    int height;
    std::vector<Run> runs;
};
