#include "model/KeyboardFocus.h"

#include "canopy/FabricPalette.h"
#include "engine/CanopyView.h"
#include "engine/PanelMap.h"
#include "model/ClientLayout.h"
#include "model/PanelDescription.h"

#include <cstdlib>

namespace {

constexpr int kSwatchesPerRow = 10;

// The offset's direction lies within 45 degrees of the arrow.
bool Towards(int dx, int dy, Arrow arrow)
{
    switch (arrow) {
    case Arrow::Left:
        return dx < 0 && std::abs(dy) <= -dx;
    case Arrow::Right:
        return dx > 0 && std::abs(dy) <= dx;
    case Arrow::Up:
        return dy < 0 && std::abs(dx) <= -dy;
    case Arrow::Down:
        return dy > 0 && std::abs(dx) <= dy;
    }
    return false;
}

} // namespace

int NearestInDirection(const std::vector<FocusPoint> &points, int from, Arrow arrow)
{
    if (from < 0 || static_cast<std::size_t>(from) >= points.size())
        return from;
    const FocusPoint origin = points[static_cast<std::size_t>(from)];
    int nearest = from;
    long long nearestDistance = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const long long dx = points[i].x - origin.x, dy = points[i].y - origin.y;
        if (!Towards(static_cast<int>(dx), static_cast<int>(dy), arrow))
            continue;
        const long long distance = dx * dx + dy * dy;
        if (nearest == from || distance < nearestDistance) {
            nearest = static_cast<int>(i);
            nearestDistance = distance;
        }
    }
    return nearest;
}

FocusPoint SeedPoint(const CCanopyView &view, int row)
{
    const PanelRecord &panel = view.Panel(row);
    return {kOriginX + panel.seedX, kOriginY + panel.seedY};
}

int PanelInDirection(const CCanopyView &view, int row, Arrow arrow)
{
    std::vector<FocusPoint> seeds;
    for (int r = 0; r < view.PanelCount(); ++r)
        seeds.push_back(SeedPoint(view, r));
    return NearestInDirection(seeds, row, arrow);
}

int SwatchInDirection(int swatch, Arrow arrow)
{
    if (swatch < 0 || swatch >= kPaletteRows)
        return swatch;
    const int row = swatch / kSwatchesPerRow, column = swatch % kSwatchesPerRow;
    switch (arrow) {
    case Arrow::Left:
        return column > 0 ? swatch - 1 : swatch;
    case Arrow::Right:
        return column < kSwatchesPerRow - 1 ? swatch + 1 : swatch;
    case Arrow::Up:
        return row > 0 ? swatch - kSwatchesPerRow : swatch;
    case Arrow::Down:
        return row < kPaletteRows / kSwatchesPerRow - 1 ? swatch + kSwatchesPerRow : swatch;
    }
    return swatch;
}

Rect SwatchBounds(int paletteRow)
{
    if (paletteRow < 0 || paletteRow >= kPaletteRows)
        return {};
    // Each swatch is a rectangle around its sample point: as far as SwatchAt finds the fabric along the
    // point's row and column.
    const int px = FabricPalette[paletteRow].sampleX - kPaletteRect.left;
    const int py = FabricPalette[paletteRow].sampleY - kPaletteRect.top;
    if (SwatchAt(px, py) != paletteRow)
        return {};
    Rect box{px, py, px + 1, py + 1};
    while (SwatchAt(box.left - 1, py) == paletteRow)
        --box.left;
    while (SwatchAt(box.right, py) == paletteRow)
        ++box.right;
    while (SwatchAt(px, box.top - 1) == paletteRow)
        --box.top;
    while (SwatchAt(px, box.bottom) == paletteRow)
        ++box.bottom;
    return {box.left + kPaletteRect.left, box.top + kPaletteRect.top, box.right + kPaletteRect.left,
            box.bottom + kPaletteRect.top};
}

namespace {

// A swatch's mark is a frame on the white ground around it, one pixel of the swatch's edge included.
constexpr int kSwatchMarkOutside = 2;
constexpr int kSwatchMarkInside = 1;

Rect Grown(const Rect &r, int by)
{
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

bool Inside(const Rect &r, int x, int y)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

} // namespace

Rect SwatchMarkBounds(int paletteRow)
{
    const Rect box = SwatchBounds(paletteRow);
    return box.IsEmpty() ? box : Grown(box, kSwatchMarkOutside);
}

bool OnSwatchMark(int paletteRow, int x, int y)
{
    const Rect box = SwatchBounds(paletteRow);
    return !box.IsEmpty() && Inside(Grown(box, kSwatchMarkOutside), x, y) &&
           !Inside(Grown(box, -kSwatchMarkInside), x, y);
}

int SwatchAtClient(int x, int y)
{
    return Inside(kPaletteRect, x, y) ? SwatchAt(x - kPaletteRect.left, y - kPaletteRect.top) : -1;
}

Rect PanelBounds(const CPanelMap &map, int row)
{
    Rect bounds;
    for (int y = kDrawRect.top; y < kDrawRect.bottom; ++y)
        for (int x = kDrawRect.left; x < kDrawRect.right; ++x)
            if (map.PanelAt(x, y) == row && row >= 0)
                bounds = UnionRect(bounds, {x, y, x + 1, y + 1});
    return bounds;
}

bool OnPanelMark(const CPanelMap &map, int row, int x, int y)
{
    if (row < 0 || map.PanelAt(x, y) != row)
        return false;
    // The pixel's distance to the nearest pixel outside the region, counted in steps of the eight
    // neighbours: 1 along the edge, which stays the panel's colour, 2 and 3 on the mark.
    for (int reach = 1; reach <= 3; ++reach)
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if ((std::abs(dx) == reach || std::abs(dy) == reach) && map.PanelAt(x + dx, y + dy) != row)
                    return reach >= 2;
    return false;
}
