#pragma once

#include "engine/RasterSurface.h"
#include "model/DialogUnits.h"

#include <QRect>

inline QRect ToQRect(const Rect &rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// A control's geometry from its place and size in dialog units.
inline QRect DialogRect(int x, int y, int width, int height)
{
    return ToQRect(DialogUnitRect(x, y, width, height));
}
