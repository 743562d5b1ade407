/*
 * Builds a lookup from pixel to panel row by painting. A private surface gets the canopy, then
 * each seed's region is flooded with a colour that encodes its row. The pixels are decoded once
 * into the table that PanelAt reads.
 */
#include "engine/PanelMap.h"

#include "engine/CanopyView.h"

namespace {

// A colour no drawing holds: the background is grey, lines black, regions white.
constexpr COLORREF LabelOf(int row)
{
    // Blue carries row + 1, so row 0 becomes 7, 11, 1 and a blue of 0 stands for no row.
    return MakeColour(7, 11, row + 1);
}
constexpr COLORREF kGround = MakeColour(128, 128, 128);

} // namespace

CPanelMap::CPanelMap(CanopyKind kind, int originX, int originY)
    : rows(static_cast<std::size_t>(kDrawAreaWidth) * kDrawAreaHeight, -1)
{
    // An unknown kind leaves every entry at -1.
    if (kind != kSevenCell && kind != kNineCell)
        return;
    CCanopyView view(kind == kSevenCell ? SevenCellOutline() : NineCellOutline(),
                     kind == kSevenCell ? SevenCellPanels() : NineCellPanels());
    RasterSurface surface(kDrawAreaLeft + kDrawAreaWidth, kDrawAreaTop + kDrawAreaHeight);
    // A new surface is all black, the colour the floods stop at, so without this ground they would
    // end at their seeds.
    surface.FillRect({0, 0, surface.Width(), surface.Height()}, kGround);
    view.DrawCanopy(surface, originX, originY);
    for (int row = 0; row < view.PanelCount(); ++row) {
        const PanelRecord &panel = view.Panel(row);
        surface.SelectObject(MakeBrush(LabelOf(row)));
        surface.FloodFill(originX + panel.seedX, originY + panel.seedY, kBlack);
    }
    for (int y = 0; y < kDrawAreaHeight; ++y)
        for (int x = 0; x < kDrawAreaWidth; ++x) {
            const COLORREF c = surface.GetPixel(kDrawAreaLeft + x, kDrawAreaTop + y);
            if (RedOf(c) == RedOf(LabelOf(0)) && GreenOf(c) == GreenOf(LabelOf(0)) && BlueOf(c) > 0)
                rows[static_cast<std::size_t>(y) * kDrawAreaWidth + x] =
                    static_cast<std::int8_t>(BlueOf(c) - 1);
        }
}

int CPanelMap::PanelAt(int x, int y) const
{
    x -= kDrawAreaLeft;
    y -= kDrawAreaTop;
    if (x < 0 || y < 0 || x >= kDrawAreaWidth || y >= kDrawAreaHeight)
        return -1;
    return rows[static_cast<std::size_t>(y) * kDrawAreaWidth + x];
}
