#pragma once

#include "canopy/Colour.h"
#include "engine/PanelPlace.h"

#include <optional>
#include <string>

class CCanopyView;

// What the pointer names when it rests on a panel: the panel's name as the order form prints it, its
// place on the canopy and its fabric. The shell words it ("3T — верхняя панель, секция 3: NBL, темно
// синий" in Russian).
struct PanelDescription {
    std::string name;
    PanelPlace place;
    // The cell a rib belongs to (the top panel among its links); 0 for every other panel.
    int cell = 0;
    // The palette row of the panel's colour; row 0 when none matches, as everywhere in the program.
    int fabricRow = 0;
};

// Nothing for a row outside the view's table.
std::optional<PanelDescription> DescribePanel(const CCanopyView &view, int row);

// The palette row a colour is named by: its own, or row 0 when it matches none.
int FabricRowOf(COLORREF colour);

// The palette row whose swatch holds picture pixel (x, y) of the palette picture, or -1 on the white
// ground between the swatches.
int SwatchAt(int x, int y);
