#pragma once

#include "engine/RasterSurface.h"

enum class EdgeStyle { Raised, Etched };

// A three-dimensional frame two pixels wide on the inside of the rectangle, in the window's frame
// colours.
void DrawEdge(RasterSurface &surface, const Rect &rect, EdgeStyle style);

// The drawing area as the window leaves it before a canopy is drawn from its tables: the window colour
// inside its raised frame.
void EraseDrawingArea(RasterSurface &surface);

// A client surface erased with the window colour, with the drawing area's frame and nothing else.
RasterSurface MakeClientSurface();
