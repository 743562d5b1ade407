#pragma once

#include "engine/CanopyView.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

// The seeds of the fills one accepted click makes, in surface pixels: the click itself and, with ribs
// following, the cells of every panel whose colour changed: the clicked one's (row), then each of the
// other panels' of the cell in turn, whose fills change nothing any more. A click's anchor is these fills
// alone.
inline std::vector<std::pair<int, int>> ClickFillSeeds(const CCanopyView &view, int row, int x, int y,
                                                       int originX, int originY, bool matchRibs)
{
    std::vector<std::pair<int, int>> seeds{{x, y}};
    if (!matchRibs)
        return seeds;
    const auto cellOf = [&](int panel) {
        std::vector<int> rows;
        for (const int link : view.Panel(panel).links) {
            const int k = view.FindPanel(link);
            if (k < 0)
                break;
            rows.push_back(k);
        }
        return rows;
    };
    std::vector<int> spreading = cellOf(row);
    spreading.push_back(row);
    std::sort(spreading.begin(), spreading.end());
    for (const int panel : spreading)
        for (const int k : cellOf(panel))
            seeds.emplace_back(originX + view.Panel(k).seedX, originY + view.Panel(k).seedY);
    return seeds;
}

// Times the fills from these seeds on the surface, in colours a and b by turns, as clicks alternate them.
inline void TimeClickFills(benchmark::State &state, RasterSurface &surface,
                           const std::vector<std::pair<int, int>> &seeds, COLORREF a, COLORREF b)
{
    int i = 0;
    for (auto _ : state) {
        surface.SelectObject(MakeBrush(++i & 1 ? a : b));
        for (const auto &[x, y] : seeds)
            surface.FloodFill(x, y, kBlack);
        benchmark::ClobberMemory();
    }
    state.counters["fills"] = static_cast<double>(seeds.size());
}
