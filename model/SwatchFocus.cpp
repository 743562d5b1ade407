#include "model/SwatchFocus.h"

#include "canopy/FabricPalette.h"
#include "model/CanopyDesign.h"

int SwatchFocus::Count() const
{
    return kPaletteRows;
}

int SwatchFocus::Move(int item, Arrow arrow) const
{
    return SwatchInDirection(item, arrow);
}

FocusPoint SwatchFocus::Point(int item) const
{
    return {FabricPalette[item].sampleX, FabricPalette[item].sampleY};
}

Rect SwatchFocus::MarkBounds(int item) const
{
    return SwatchMarkBounds(item);
}

bool SwatchFocus::OnMark(int item, int x, int y) const
{
    return OnSwatchMark(item, x, y);
}

int SwatchFocus::ItemAt(int x, int y) const
{
    return SwatchAtClient(x, y);
}

int SwatchFocus::Entry() const
{
    return FindPaletteIndex(design.ColourInHand());
}
