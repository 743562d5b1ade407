#include "picture/PanelLabels.h"

#include <algorithm>
#include <limits>

namespace {

struct RowExtent {
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = -1;
    int bottom = -1;
    double sumX = 0;
    double sumY = 0;
    long long count = 0;
};

} // namespace

std::vector<LabelPlace> PlaceLabels(const PanelIdMap &map, int boxWidth, int boxHeight)
{
    std::vector<LabelPlace> places;
    if (boxWidth <= 0 || boxHeight <= 0 || map.width <= 0 || map.height <= 0 ||
        map.rows.size() != static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height))
        return places;

    std::vector<RowExtent> extents;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            const int row = map.At(x, y);
            if (row < 0)
                continue;
            if (static_cast<std::size_t>(row) >= extents.size())
                extents.resize(static_cast<std::size_t>(row) + 1);
            RowExtent &e = extents[static_cast<std::size_t>(row)];
            e.left = std::min(e.left, x);
            e.top = std::min(e.top, y);
            e.right = std::max(e.right, x);
            e.bottom = std::max(e.bottom, y);
            e.sumX += x;
            e.sumY += y;
            ++e.count;
        }

    // A box fits where the row's pixels under it number its area: a summed-area table over the row's
    // bounds answers that for every place in four reads.
    const long long area = static_cast<long long>(boxWidth) * boxHeight;
    std::vector<int> table;
    for (std::size_t r = 0; r < extents.size(); ++r) {
        const RowExtent &e = extents[r];
        if (e.count < area || e.right - e.left + 1 < boxWidth || e.bottom - e.top + 1 < boxHeight)
            continue;
        const int row = static_cast<int>(r);
        const int w = e.right - e.left + 1, h = e.bottom - e.top + 1;
        const auto at = [w](int x, int y) {
            return static_cast<std::size_t>(y) * static_cast<std::size_t>(w + 1) +
                   static_cast<std::size_t>(x);
        };
        table.assign(static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(h + 1), 0);
        for (int y = 0; y < h; ++y) {
            int line = 0;
            for (int x = 0; x < w; ++x) {
                line += map.At(e.left + x, e.top + y) == row ? 1 : 0;
                table[at(x + 1, y + 1)] = table[at(x + 1, y)] + line;
            }
        }
        const double centreX = e.sumX / static_cast<double>(e.count) + 0.5;
        const double centreY = e.sumY / static_cast<double>(e.count) + 0.5;
        double best = std::numeric_limits<double>::infinity();
        LabelPlace place{row, 0, 0};
        for (int y = 0; y + boxHeight <= h; ++y)
            for (int x = 0; x + boxWidth <= w; ++x) {
                const long long inside = static_cast<long long>(table[at(x + boxWidth, y + boxHeight)]) -
                                         table[at(x, y + boxHeight)] - table[at(x + boxWidth, y)] +
                                         table[at(x, y)];
                if (inside != area)
                    continue;
                const double dx = e.left + x + boxWidth / 2.0 - centreX;
                const double dy = e.top + y + boxHeight / 2.0 - centreY;
                const double distance = dx * dx + dy * dy;
                if (distance < best) {
                    best = distance;
                    place.x = e.left + x;
                    place.y = e.top + y;
                }
            }
        if (best < std::numeric_limits<double>::infinity())
            places.push_back(place);
    }
    return places;
}
