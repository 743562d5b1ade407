#pragma once

#include "engine/CanopySet.h"
#include "engine/RasterSurface.h"

class CPanelMap;

// What a left-button release in the client area did, for the window to show and record.
struct ClickOutcome {
    // The canopy took a fill: the drawing changed on the surface and the design is modified.
    bool filled = false;
    // The release was on the palette: the swatch is invalidated, whether or not the colour changed.
    bool onPalette = false;
    // The fill changed the design and its history took it as a step (set by the open design).
    bool recorded = false;
    // The colour in hand after the release.
    COLORREF colour = kWhite;
};

// What a fill does besides itself: mirror colouring, off while null.
struct ClickExtras {
    // Mirror colouring: the kind's panel map, to find the clicked panel and fill its mirror as well.
    const CPanelMap *mirrorMap = nullptr;
};

// The main window's click rules on its client surface, after the palette has been sampled: a release in
// the drawing area fills the clicked region of the canopy of that kind with the colour in hand and reads
// the panel colours back (spreading them to the cell with matchRibs); a release on the palette picks the
// colour under it. Nothing here repaints.
ClickOutcome ClickClientArea(CCanopySet &canopies, CanopyKind kind, RasterSurface &surface, int x, int y,
                             COLORREF colourInHand, bool matchRibs, const ClickExtras &extras = {});
