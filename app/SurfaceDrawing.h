#pragma once

#include "engine/RasterSurface.h"

#include <QFont>
#include <QString>

enum class EdgeStyle { Raised, Etched };

// A three-dimensional frame two pixels wide on the inside of the rectangle.
void DrawEdge(RasterSurface &surface, const Rect &rect, EdgeStyle style);

// Text drawn straight into the surface's pixels, unclipped, with a transparent background. The first
// line starts at the rectangle's top; lines break only at '\n'.
void DrawSurfaceText(RasterSurface &surface, const Rect &rect, const QString &text, COLORREF colour,
                     bool centred, const QFont &font);

// The font the shell draws its texts in, on the surface and in its controls.
QFont ShellFont();
