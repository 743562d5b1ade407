#include "engine/RasterSurface.h"

#include <algorithm>
#include <cstdlib>

Rect UnionRect(const Rect &a, const Rect &b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

PenRef MakePen(COLORREF colour, int width)
{
    return std::make_shared<const Pen>(Pen{colour, width});
}

BrushRef MakeBrush(COLORREF colour)
{
    return std::make_shared<const Brush>(Brush{colour});
}

RasterSurface::RasterSurface(int width, int height)
    : width(std::max(width, 0)), height(std::max(height, 0)),
      pixels(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height),
             PixelFromColour(kBlack)),
      pen(MakePen(kBlack)), brush(MakeBrush(kWhite))
{
}

PenRef RasterSurface::SelectObject(PenRef newPen)
{
    std::swap(pen, newPen);
    return newPen;
}

BrushRef RasterSurface::SelectObject(BrushRef newBrush)
{
    std::swap(brush, newBrush);
    return newBrush;
}

COLORREF RasterSurface::GetPixel(int x, int y) const
{
    return Contains(x, y) ? ColourFromPixel(At(x, y)) : CLR_INVALID;
}

void RasterSurface::SetPixel(int x, int y, COLORREF colour)
{
    if (Contains(x, y))
        At(x, y) = PixelFromColour(colour);
}

void RasterSurface::PlotPen(int x, int y)
{
    SetPixel(x, y, pen->colour);
}

void RasterSurface::MoveTo(int x, int y)
{
    currentX = x;
    currentY = y;
}

void RasterSurface::LineTo(int x, int y)
{
    // Bresenham: one pixel per step along the longer axis, each within half a pixel of the segment. The
    // end pixel is left out, so the next segment of a polyline sets it and a closed one has no gap.
    const int dx = std::abs(x - currentX);
    const int dy = -std::abs(y - currentY);
    const int stepX = currentX < x ? 1 : -1;
    const int stepY = currentY < y ? 1 : -1;
    int error = dx + dy;
    int px = currentX;
    int py = currentY;
    while (px != x || py != y) {
        PlotPen(px, py);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += stepX;
        }
        if (twice <= dx) {
            error += dx;
            py += stepY;
        }
    }
    MoveTo(x, y);
}

void RasterSurface::Ellipse(int left, int top, int right, int bottom)
{
    if (right - left < 1 || bottom - top < 1)
        return;
    // Pixel centres inside the inscribed ellipse form the shape; its pixels with a side neighbour outside
    // the shape are the outline, so the outline is closed for a four-connected fill.
    const double cx = (left + right - 1) / 2.0;
    const double cy = (top + bottom - 1) / 2.0;
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    const auto inside = [&](int x, int y) {
        if (x < left || x >= right || y < top || y >= bottom)
            return false;
        const double ex = (x - cx) / rx;
        const double ey = (y - cy) / ry;
        return ex * ex + ey * ey <= 1.0;
    };
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (!inside(x, y))
                continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            SetPixel(x, y, edge ? pen->colour : brush->colour);
        }
    }
}

void RasterSurface::BitBlt(int x, int y, int w, int h, const RasterSurface &source, int sourceX, int sourceY)
{
    // Clip against both surfaces; what lies outside either is not copied.
    if (x < 0) {
        w += x;
        sourceX -= x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        sourceY -= y;
        y = 0;
    }
    if (sourceX < 0) {
        w += sourceX;
        x -= sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        h += sourceY;
        y -= sourceY;
        sourceY = 0;
    }
    w = std::min({w, width - x, source.width - sourceX});
    h = std::min({h, height - y, source.height - sourceY});
    if (w <= 0 || h <= 0)
        return;
    for (int row = 0; row < h; ++row) {
        const std::uint32_t *from =
            source.Bits() + static_cast<std::size_t>(sourceY + row) * source.width + sourceX;
        std::copy(from, from + w, &At(x, y + row));
    }
}

void RasterSurface::FillRect(const Rect &rect, const Brush &fill)
{
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, width);
    const int bottom = std::min(rect.bottom, height);
    if (right <= left || bottom <= top)
        return;
    const std::uint32_t value = PixelFromColour(fill.colour);
    for (int y = top; y < bottom; ++y)
        std::fill(&At(left, y), &At(left, y) + (right - left), value);
}
