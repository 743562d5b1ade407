#pragma once

#include "engine/CanopyView.h"
#include "picture/DesignPicture.h"
#include "support/ReferenceFill.h"

#include <algorithm>
#include <cstdint>

// The canopy cut out the plain way: the outside filled pixel by pixel (ReferenceFill) from a ring of the
// window's grey around the drawing area, then cropped to what it left: what CutOutCanopy must give.
inline CanopyCutout ReferenceCutout(const RasterSurface &window)
{
    constexpr COLORREF kRing = MakeColour(240, 240, 240);
    constexpr COLORREF kMark = MakeColour(1, 2, 3);
    RasterSurface area(kDrawAreaWidth + 2, kDrawAreaHeight + 2);
    area.FillRect({0, 0, area.Width(), area.Height()}, kRing);
    for (int y = 0; y < kDrawAreaHeight; ++y)
        for (int x = 0; x < kDrawAreaWidth; ++x) {
            // Black is any word whose colour bits are 0; the mark stands for the outside alone.
            const COLORREF colour = window.GetPixel(kDrawAreaLeft + x, kDrawAreaTop + y);
            area.SetPixel(x + 1, y + 1, colour == kMark ? MakeColour(1, 2, 4) : colour);
        }
    ReferenceFill(area, 0, 0, kBlack, kMark);
    int left = area.Width(), top = area.Height(), right = -1, bottom = -1;
    for (int y = 1; y <= kDrawAreaHeight; ++y)
        for (int x = 1; x <= kDrawAreaWidth; ++x)
            if (area.GetPixel(x, y) != kMark) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    CanopyCutout cutout;
    if (right < 0)
        return cutout;
    cutout.width = right - left + 1;
    cutout.height = bottom - top + 1;
    cutout.left = left - 1;
    cutout.top = top - 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const COLORREF colour = window.GetPixel(kDrawAreaLeft + x - 1, kDrawAreaTop + y - 1);
            cutout.pixels.push_back(area.GetPixel(x, y) == kMark
                                        ? 0u
                                        : 0xFF000000u | (std::uint32_t(RedOf(colour)) << 16) |
                                              (std::uint32_t(GreenOf(colour)) << 8) |
                                              std::uint32_t(BlueOf(colour)));
        }
    return cutout;
}
