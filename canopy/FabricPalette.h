#pragma once

#include "canopy/Colour.h"

#include <cstdint>
#include <functional>

struct PaletteColor {
    std::int32_t sampleX; // sample point in main-window client pixels
    std::int32_t sampleY;
    COLORREF colour; // the default until the palette is sampled; CLR_INVALID ends the table
    const char *englishName;
    const char *russianName; // UTF-8; the shell shows it, nothing stores it
    char code[4];            // three upper-case letters, as in design files and on the form
};

inline constexpr int kPaletteRows = 20;

// The one fabric table of the program: twenty rows and the end marker. Only the colours change, and
// only by SamplePaletteColours.
extern PaletteColor FabricPalette[kPaletteRows + 1];

// The first row within 15 levels on every channel, or -1. Callers that need a code or a name for -1
// use row 0.
int FindPaletteIndex(COLORREF colour);

// Reads a client pixel as the screen shows it; CLR_INVALID when it cannot be read.
using PixelReader = std::function<COLORREF(int x, int y)>;

// Replaces every row's colour by the pixel shown at its sample point. A read that fails leaves the
// row as it was, so a bad read never turns a row into the end marker.
void SamplePaletteColours(const PixelReader &readPixel);
