#pragma once

#include "engine/RasterSurface.h"

// Dialog units to client pixels for an 8-point "MS Sans Serif" template at 96 dpi: a unit is 1.5 pixels
// across and 1.625 down. Each edge is mapped and rounded on its own, as the dialog manager does, so
// neighbouring controls keep their gaps.
constexpr int DialogUnitsToPixelsX(int units)
{
    return (units * 6 + 2) / 4;
}
constexpr int DialogUnitsToPixelsY(int units)
{
    return (units * 13 + 4) / 8;
}

// The client pixels of a control placed at (x, y) with the given size, all in dialog units.
constexpr Rect DialogUnitRect(int x, int y, int width, int height)
{
    return {DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(x + width),
            DialogUnitsToPixelsY(y + height)};
}
