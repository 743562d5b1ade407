#pragma once

#include "engine/CanopyView.h"

#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

// The seeds of the fills one accepted click makes, in surface pixels, when it changes the colour of the
// clicked panel (row): the click itself and, with ribs following, each other panel of its cell once. A
// panel that spreads the colour later in the same click finds its cell in that colour already and fills
// nothing, so these are the bare fills of the regions the click changes, a click's anchor.
inline std::vector<std::pair<int, int>> ClickFillSeeds(const CCanopyView &view, int row, int x, int y,
                                                       int originX, int originY, bool matchRibs)
{
    std::vector<std::pair<int, int>> seeds{{x, y}};
    if (!matchRibs)
        return seeds;
    for (const int link : view.Panel(row).links) {
        const int k = view.FindPanel(link);
        if (k < 0)
            break;
        seeds.emplace_back(originX + view.Panel(k).seedX, originY + view.Panel(k).seedY);
    }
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
