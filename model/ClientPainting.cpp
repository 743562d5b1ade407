#include "model/ClientPainting.h"

#include "model/ClientLayout.h"
#include "model/WindowColours.h"

namespace {

void Ring(RasterSurface &s, int left, int top, int right, int bottom, COLORREF topLeft, COLORREF bottomRight)
{
    // right and bottom are the last pixels of the ring.
    s.FillRect({left, top, right, top + 1}, topLeft);
    s.FillRect({left, top, left + 1, bottom}, topLeft);
    s.FillRect({left, bottom, right + 1, bottom + 1}, bottomRight);
    s.FillRect({right, top, right + 1, bottom + 1}, bottomRight);
}

} // namespace

void DrawEdge(RasterSurface &surface, const Rect &r, EdgeStyle style)
{
    const bool raised = style == EdgeStyle::Raised;
    Ring(surface, r.left, r.top, r.right - 1, r.bottom - 1, raised ? kEdgeLight : kEdgeShadow,
         raised ? kEdgeDarkShadow : kEdgeHighlight);
    Ring(surface, r.left + 1, r.top + 1, r.right - 2, r.bottom - 2, kEdgeHighlight, kEdgeShadow);
}

void EraseDrawingArea(RasterSurface &surface)
{
    surface.FillRect(kDrawRect, kWindowColour);
    DrawEdge(surface, kDrawRect, EdgeStyle::Raised);
}

RasterSurface MakeClientSurface()
{
    RasterSurface surface(kClientWidth, kClientHeight);
    surface.FillRect({0, 0, kClientWidth, kClientHeight}, kWindowColour);
    DrawEdge(surface, kDrawRect, EdgeStyle::Raised);
    return surface;
}
