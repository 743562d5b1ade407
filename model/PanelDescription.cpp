#include "model/PanelDescription.h"

#include "canopy/FabricPalette.h"
#include "engine/CanopyView.h"

namespace {

int CellOfRib(const CCanopyView &view, const PanelRecord &rib)
{
    for (const int link : rib.links) {
        const int row = view.FindPanel(link);
        if (row < 0)
            break;
        const PanelPlace place = PlaceOf(NameOf(view.Panel(row)));
        if (place.group == PanelGroup::Top)
            return place.number;
    }
    return 0;
}

// The swatch columns of the palette picture, both ends included; the rows are 3-28 and 31-56.
struct Span {
    int first;
    int last;
};
constexpr Span kSwatchColumns[] = {{2, 28},    {31, 56},   {59, 84},   {87, 112},  {115, 141},
                                   {144, 169}, {172, 197}, {200, 225}, {228, 254}, {257, 282}};
constexpr Span kSwatchRows[] = {{3, 28}, {31, 56}};

} // namespace

int FabricRowOf(COLORREF colour)
{
    const int row = FindPaletteIndex(colour);
    return row < 0 ? 0 : row;
}

std::optional<PanelDescription> DescribePanel(const CCanopyView &view, int row)
{
    if (row < 0 || row >= view.PanelCount())
        return std::nullopt;
    const PanelRecord &panel = view.Panel(row);
    PanelDescription description;
    description.name = NameOf(panel);
    description.place = PlaceOf(description.name);
    if (description.place.group == PanelGroup::Rib)
        description.cell = CellOfRib(view, panel);
    description.fabricRow = FabricRowOf(panel.colour);
    return description;
}

int SwatchAt(int x, int y)
{
    for (int r = 0; r < 2; ++r) {
        if (y < kSwatchRows[r].first || y > kSwatchRows[r].last)
            continue;
        for (int c = 0; c < 10; ++c)
            if (kSwatchColumns[c].first <= x && x <= kSwatchColumns[c].last)
                return 10 * r + c;
    }
    return -1;
}
