#include "model/ClickRules.h"

#include "engine/PanelMirror.h"
#include "model/ClientLayout.h"

ClickOutcome ClickClientArea(CCanopySet &canopies, CanopyKind kind, RasterSurface &surface, int x, int y,
                             COLORREF colourInHand, bool matchRibs, const ClickExtras &extras)
{
    ClickOutcome outcome;
    outcome.colour = colourInHand;
    // The drawing area and the palette share their left edge; a release on or left of it does nothing.
    if (x <= kDrawRect.left)
        return outcome;
    if (ClickInside(kDrawRect, x, y)) {
        if (canopies.FillAt(surface, kind, x, y, kOriginX, kOriginY, colourInHand) == 0) {
            canopies.SyncColors(surface, kind, kOriginX, kOriginY, matchRibs);
            outcome.filled = true;
            if (extras.mirrorMap)
                FillMirror(canopies, surface, kind, *extras.mirrorMap, x, y, kOriginX, kOriginY, colourInHand,
                           matchRibs);
        }
    }
    if (ClickInside(kPaletteRect, x, y)) {
        outcome.onPalette = true;
        COLORREF colour = surface.GetPixel(x, y);
        if (colour == CLR_INVALID)
            colour = kWhite;
        const bool inWhiteSwatch = kWhiteSwatchRect.left <= x && x < kWhiteSwatchRect.right &&
                                   kWhiteSwatchRect.top <= y && y < kWhiteSwatchRect.bottom;
        if (colour != kWhite || inWhiteSwatch)
            outcome.colour = colour;
    }
    return outcome;
}
