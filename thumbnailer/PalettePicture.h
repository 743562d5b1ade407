#pragma once

#include <string_view>

// The bytes of the palette picture (resources/palette.bmp), built into the thumbnailer as Qt's resources
// are built into the program.
std::string_view PalettePicture();
