#pragma once

#include <fstream>
#include <iterator>
#include <string>

// The bytes of the palette picture the program ships, resources/palette.bmp; the test program names
// the folder as TOVRILA_RESOURCES_DIR.
inline std::string ShippedPalette()
{
    std::ifstream in(TOVRILA_RESOURCES_DIR "/palette.bmp", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
