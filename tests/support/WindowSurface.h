#pragma once

#include "engine/CanopySet.h"
#include "engine/RasterSurface.h"
#include "window/ClientLayout.h"

// A window surface as the main window leaves it before the canopy is drawn: the window colour, and a
// raised frame two pixels wide inside the drawing area. Neither colour is black or white.
namespace fixture {

inline constexpr COLORREF kWindowColour = MakeColour(240, 240, 240);
inline constexpr COLORREF kFrameLight = MakeColour(227, 227, 227);
inline constexpr COLORREF kFrameDark = MakeColour(105, 105, 105);

inline RasterSurface MakeWindowSurface()
{
    RasterSurface s(kClientWidth, kClientHeight);
    s.FillRect({0, 0, kClientWidth, kClientHeight}, kWindowColour);
    for (int inset = 0; inset < 2; ++inset) {
        const int left = kDrawAreaLeft + inset, top = kDrawAreaTop + inset;
        const int right = kDrawAreaLeft + kDrawAreaWidth - 1 - inset;
        const int bottom = kDrawAreaTop + kDrawAreaHeight - 1 - inset;
        s.FillRect({left, top, right + 1, top + 1}, kFrameLight);
        s.FillRect({left, top, left + 1, bottom + 1}, kFrameLight);
        s.FillRect({left, bottom, right + 1, bottom + 1}, kFrameDark);
        s.FillRect({right, top, right + 1, bottom + 1}, kFrameDark);
    }
    return s;
}

// Client point of a panel's seed.
inline int SeedX(const PanelRecord &p) { return kOriginX + p.seedX; }
inline int SeedY(const PanelRecord &p) { return kOriginY + p.seedY; }

} // namespace fixture
