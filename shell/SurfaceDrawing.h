#pragma once

#include "engine/RasterSurface.h"

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QString>

#include <cstdint>

class QPainter;

// A Qt image over the surface's own pixels: what a painter draws on it lands on the surface.
QImage SurfaceImage(RasterSurface &surface);

// Text unclipped, with a transparent background, in the painter's font. The first line starts at the
// rectangle's top; lines break only at '\n'.
void DrawSurfaceText(QPainter &painter, const Rect &rect, const QString &text, COLORREF colour, bool centred);

// A block of the surface that a paint draws the same way as long as its key is the same, such as a
// frame with fixed texts: drawn once, then copied back, so its texts are not laid out on every paint.
class SurfacePatch
{
public:
    // Copies the block back if it was kept for this key and place; otherwise draws it and keeps it.
    template <typename Draw>
    void Paint(RasterSurface &surface, const Rect &rect, std::uint64_t key, Draw draw)
    {
        if (!Restore(surface, rect, key)) {
            draw();
            Keep(surface, rect, key);
        }
    }

private:
    bool Restore(RasterSurface &surface, const Rect &rect, std::uint64_t key) const;
    void Keep(const RasterSurface &surface, const Rect &rect, std::uint64_t key);

    RasterSurface pixels{0, 0};
    Rect place;
    std::uint64_t kept = 0;
    bool valid = false;
};

// The font the shell draws its texts in, on the surface and in its controls.
QFont ShellFont();

// The colours of the main window, the order details dialog and the About box whatever the desktop
// theme: the face colour the main window paints, dark text on it, white edit boxes.
QPalette ShellPalette();
