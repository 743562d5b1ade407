#pragma once

#include "canopy/Colour.h"

class CCanopySet;
class CCanopyView;
class CPanelMap;
class RasterSurface;

// The row of the panel at the same place on the other side of the canopy's centre: cell 1 is its own
// mirror and cells 2 and 3, 4 and 5, ... pair up, top with top and bottom with bottom; rib k pairs with
// rib R + 1 - k of R ribs; the stabilizers pair; the slider is its own mirror. -1 for a row the view
// does not have or a name that has no place.
int MirrorRow(const CCanopyView &view, int row);

// After a click at (x, y) filled its panel: fills the mirror panel with the same colour at its own seed,
// through FillAt and SyncColors as a click there would, so the refusal tests and the ribs rule apply
// to it too. Nothing is filled for a panel that is its own mirror, for a point in no panel (a line) or
// when FillAt refuses. 0 when the mirror was filled.
int FillMirror(CCanopySet &canopies, RasterSurface &surface, CanopyKind kind, const CPanelMap &map, int x,
               int y, int originX, int originY, COLORREF colour, bool matchRibs);
