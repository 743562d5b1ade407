#pragma once

#include "canopy/Colour.h"

#include <cstdint>
#include <vector>

// Which panel each pixel of the drawing area belongs to. The kind is drawn from its own tables, as the
// engine draws it, and every seed is flooded up to the black lines, as a click there would be: the
// region a pixel lies in is the region of the seed that reached it.
class CPanelMap
{
public:
    CPanelMap(CanopyKind kind, int originX, int originY);

    // The panel row whose region holds the client pixel (x, y); -1 on a line, on the background, in the
    // slider's band and outside the drawing area.
    int PanelAt(int x, int y) const;

private:
    std::vector<std::int8_t> rows; // one per pixel of the drawing area
};
