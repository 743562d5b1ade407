#pragma once

#include <QRect>

// Dialog units to client pixels for an 8-point "MS Sans Serif" template at 96 dpi: a unit is 1.5 pixels
// across and 1.625 down. Each edge is mapped and rounded on its own, as the dialog manager does, so
// neighbouring controls keep their gaps.
inline int DialogUnitsToPixelsX(int units)
{
    return (units * 6 + 2) / 4;
}
inline int DialogUnitsToPixelsY(int units)
{
    return (units * 13 + 4) / 8;
}

inline QRect DialogRect(int x, int y, int width, int height)
{
    const int left = DialogUnitsToPixelsX(x);
    const int top = DialogUnitsToPixelsY(y);
    return QRect(left, top, DialogUnitsToPixelsX(x + width) - left, DialogUnitsToPixelsY(y + height) - top);
}
