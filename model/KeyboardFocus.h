#pragma once

#include "engine/RasterSurface.h"

#include <vector>

class CCanopyView;
class CPanelMap;

// The keyboard's way over the palette and the canopy: the arrow keys move a focus between the twenty
// swatches and between the panels, and the window marks the focused one without touching the surface.

enum class Arrow { Left, Right, Up, Down };

struct FocusPoint {
    int x;
    int y;
};

// Among the points whose direction from points[from] lies within 45 degrees of the arrow, both bounds
// included (y grows downwards), the nearest; of equally near ones the first in the list. `from` itself
// when no other point lies that way or `from` is no index of the list.
int NearestInDirection(const std::vector<FocusPoint> &points, int from, Arrow arrow);

// The panel an arrow moves to from the panel in `row`, by their seeds.
int PanelInDirection(const CCanopyView &view, int row, Arrow arrow);
// The client point of the panel's seed, where a click fills the panel.
FocusPoint SeedPoint(const CCanopyView &view, int row);

// The swatch next to `swatch` in the palette's two rows of ten, the lower row holding rows 10 to 19;
// `swatch` itself at the edge of the grid.
int SwatchInDirection(int swatch, Arrow arrow);
// The client pixels of a palette row's swatch as the window shows it; empty for no row.
Rect SwatchBounds(int paletteRow);
// The smallest rectangle that holds the swatch's focus mark; empty for no row.
Rect SwatchMarkBounds(int paletteRow);
// The pixel lies on the swatch's focus mark: a frame on the white ground around the swatch, two pixels
// out from it, one pixel of the swatch's own edge included.
bool OnSwatchMark(int paletteRow, int x, int y);
// The palette row of the swatch at the client pixel; -1 away from every swatch.
int SwatchAtClient(int x, int y);

// The panel's region on the map, within the drawing area, as the smallest rectangle that holds it.
Rect PanelBounds(const CPanelMap &map, int row);
// The pixel lies on the panel's focus mark: inside the panel's region, one pixel away from its edge
// and two pixels wide, so the mark neither covers a line nor spills into another panel, and the
// panel's own colour still shows along the line.
bool OnPanelMark(const CPanelMap &map, int row, int x, int y);
