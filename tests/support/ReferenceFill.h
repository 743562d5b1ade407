#pragma once

#include "engine/RasterSurface.h"

#include <deque>
#include <utility>
#include <vector>

// The plain definition of a flood fill, pixel by pixel: everything reachable by side steps over
// pixels that are not the border colour. The fast fill is held against it in tests and benchmarks.
inline void ReferenceFill(RasterSurface &s, int x, int y, COLORREF border, COLORREF colour)
{
    if (!s.Contains(x, y) || s.GetPixel(x, y) == border)
        return;
    std::vector<char> seen(static_cast<std::size_t>(s.Width()) * static_cast<std::size_t>(s.Height()), 0);
    const auto mark = [&](int px, int py) -> char & {
        return seen[static_cast<std::size_t>(py) * static_cast<std::size_t>(s.Width()) +
                    static_cast<std::size_t>(px)];
    };
    std::deque<std::pair<int, int>> queue{{x, y}};
    mark(x, y) = 1;
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        s.SetPixel(px, py, colour);
        for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = px + dx, ny = py + dy;
            if (!s.Contains(nx, ny) || mark(nx, ny) || s.GetPixel(nx, ny) == border)
                continue;
            mark(nx, ny) = 1;
            queue.emplace_back(nx, ny);
        }
    }
}
