#pragma once

#include <string>

class CCanopyView;

// What the pointer is over, in the program's Russian: a panel's name as the order form prints it, its
// place on the canopy and its fabric, "3T — верхняя панель, секция 3: NBL, темно синий"; a palette
// swatch's code and name, "NBL, темно синий". UTF-8. A colour that matches no fabric is named as row 0,
// as everywhere in the program.
std::string PanelDescription(const CCanopyView &view, int row);
std::string FabricDescription(int paletteRow);

// The palette row whose swatch holds picture pixel (x, y) of the palette picture, or -1 on the white
// ground between the swatches.
int SwatchAt(int x, int y);
