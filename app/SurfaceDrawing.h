#pragma once

#include "engine/RasterSurface.h"

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QString>

class QPainter;

enum class EdgeStyle { Raised, Etched };

// A three-dimensional frame two pixels wide on the inside of the rectangle.
void DrawEdge(RasterSurface &surface, const Rect &rect, EdgeStyle style);

// A Qt image over the surface's own pixels: what a painter draws on it lands on the surface.
QImage SurfaceImage(RasterSurface &surface);

// Text unclipped, with a transparent background, in the painter's font. The first line starts at the
// rectangle's top; lines break only at '\n'.
void DrawSurfaceText(QPainter &painter, const Rect &rect, const QString &text, COLORREF colour, bool centred);

// The font the shell draws its texts in, on the surface and in its controls.
QFont ShellFont();

// The colours of the main window, the order details dialog and the About box whatever the desktop
// theme: the face colour the main window paints, dark text on it, white edit boxes.
QPalette ShellPalette();
