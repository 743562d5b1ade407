#pragma once

#include "engine/RasterSurface.h"
#include "model/KeyboardFocus.h"

// The keyboard's rules over one part of the client area, as a focus area of the window asks them: how
// many items there are, where an arrow moves, where a click picks an item and where its mark lies.
// Every point and rectangle is in client pixels.
class FocusRules
{
public:
    virtual ~FocusRules() = default;

    virtual int Count() const = 0;
    virtual int Move(int item, Arrow arrow) const = 0;
    // Where a click picks the item.
    virtual FocusPoint Point(int item) const = 0;
    // The smallest rectangle that holds the item's mark.
    virtual Rect MarkBounds(int item) const = 0;
    // Whether a pixel of that rectangle lies on the mark.
    virtual bool OnMark(int item, int x, int y) const = 0;
    // The item under a client pixel, or -1.
    virtual int ItemAt(int x, int y) const = 0;
    // The item that takes the focus when the area does; -1 keeps the last one.
    virtual int Entry() const { return -1; }
};
