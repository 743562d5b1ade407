/*
 * Builds the Russian text for a panel or a palette swatch. PanelDescription joins the panel's
 * name, its place from PlaceText and its fabric from FabricDescription. SwatchAt turns a palette
 * picture pixel into the row that FabricDescription takes.
 */
#include "window/PanelTexts.h"

#include "canopy/FabricPalette.h"
#include "engine/CanopyView.h"
#include "engine/PanelPlace.h"

#include <string_view>

namespace {

// The cell a rib belongs to: the top panel among its links.
int CellOfRib(const CCanopyView &view, const PanelRecord &rib)
{
    // A link without a panel ends the walk, so a top panel listed after it is not considered. The
    // result 0 means no cell.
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

std::string PlaceText(const CCanopyView &view, const PanelRecord &panel)
{
    const PanelPlace place = PlaceOf(NameOf(panel));
    const std::string number = std::to_string(place.number);
    switch (place.group) {
    case PanelGroup::Top:
        return "верхняя панель, секция " + number;
    case PanelGroup::Bottom:
        return "нижняя панель, секция " + number;
    case PanelGroup::Rib: {
        const int cell = CellOfRib(view, panel);
        // For cell 0 the section is left out of the text instead of being printed as number 0.
        return "нервюра " + number + (cell > 0 ? ", секция " + std::to_string(cell) : std::string());
    }
    case PanelGroup::Stabilizer:
        // Number 1 is the left stabilizer; any other number reads as the right one.
        return place.number == 1 ? "левый стабилизатор" : "правый стабилизатор";
    case PanelGroup::Slider:
        return "слайдер";
    case PanelGroup::None:
        break;
    }
    return {};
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

std::string FabricDescription(int paletteRow)
{
    // The range is checked before the array is read, so a negative row, such as the -1 of
    // SwatchAt, names row 0.
    const PaletteColor &fabric = FabricPalette[paletteRow >= 0 && paletteRow < kPaletteRows ? paletteRow : 0];
    return std::string(fabric.code) + ", " + fabric.russianName;
}

std::string PanelDescription(const CCanopyView &view, int row)
{
    if (row < 0 || row >= view.PanelCount())
        return {};
    const PanelRecord &panel = view.Panel(row);
    return std::string(NameOf(panel)) + " — " + PlaceText(view, panel) + ": " +
           FabricDescription(FindPaletteIndex(panel.colour));
}

int SwatchAt(int x, int y)
{
    for (int r = 0; r < 2; ++r) {
        // Both ends belong to the swatch: y = 28 is still the upper row, 29 and 30 are ground, and
        // 31 starts the lower row.
        if (y < kSwatchRows[r].first || y > kSwatchRows[r].last)
            continue;
        for (int c = 0; c < 10; ++c)
            if (kSwatchColumns[c].first <= x && x <= kSwatchColumns[c].last)
                return 10 * r + c;
    }
    return -1;
}
