/*
 * Holds the fabric table and two walks over it, one matching a colour to a row, the other
 * overwriting the rows' colours with what the screen shows. Both walks stop at the first
 * CLR_INVALID colour and not at a count, so that value may stand only in the last row. Matching
 * uses the colours the table holds at that moment, so after sampling the same colour may give
 * another row or -1.
 */
#include "canopy/FabricPalette.h"

#include <cstdlib>

PaletteColor FabricPalette[kPaletteRows + 1] = {
    // sample point, default colour (0x00BBGGRR), English name, Russian name, code
    {26, 271, 0x630063, "blackberry", "темно фиолетовый *", "BBY"},
    {53, 271, 0xFF30FF, "magenta", "темно розовый *", "MAG"},
    {81, 271, 0x9C30FF, "neon pink", "ярко розовый *", "NEP"},
    {109, 271, 0x6300FF, "watermelon", "арбузный *", "WAT"},
    {138, 271, 0x084DFF, "tangerine", "мандариновый *", "TGR"},
    {169, 271, 0x9CFFFF, "lemon", "лимонный *", "LEM"},
    {196, 271, 0x00FFFF, "yellow", "желтый", "YEL"},
    {222, 271, 0x00AEFF, "gold", "золотистый", "GOL"},
    {250, 271, 0x00FB73, "lime green", "ярко зеленый *", "LGR"},
    {279, 271, 0x319A00, "kelly green", "зеленый", "KGR"},
    {26, 300, 0x4A6918, "jade", "сине-зеленый *", "JAD"},
    {53, 300, 0xFFFFFF, "white", "белый", "WHT"},
    {81, 300, 0xFFCF00, "light blue", "светло голубой", "LBL"},
    {109, 300, 0xFF6531, "turquoise", "бирюзовый *", "TUR"},
    {138, 300, 0xCE0000, "royal blue", "синий", "RBL"},
    {169, 300, 0x9C0000, "navy blue", "темно синий", "NBL"},
    {196, 300, 0x0000FF, "red", "красный", "RED"},
    {222, 300, 0xCECFCE, "silver", "серебристый", "SIL"},
    {250, 300, 0x101010, "black", "черный", "BLK"},
    {279, 300, 0x4A6DF7, "orange", "апельсиновый **", "ORN"},
    {1, 1, CLR_INVALID, "", "", {0, 0, 0, 0}},
};

int FindPaletteIndex(COLORREF colour)
{
    for (int i = 0; FabricPalette[i].colour != CLR_INVALID; ++i) {
        const COLORREF row = FabricPalette[i].colour;
        // The first row in range wins, even if a later one is nearer. Against the default silver,
        // CE CF CE, the colour C0 C0 C0 differs by 14, 15 and 14 and matches; BF BF BF differs by
        // 16 in green and does not.
        if (std::abs(BlueOf(row) - BlueOf(colour)) < 16 && std::abs(GreenOf(row) - GreenOf(colour)) < 16 &&
            std::abs(RedOf(row) - RedOf(colour)) < 16)
            return i;
    }
    return -1;
}

void SamplePaletteColours(const PixelReader &readPixel)
{
    for (PaletteColor *row = FabricPalette; row->colour != CLR_INVALID; ++row) {
        const COLORREF shown = readPixel(row->sampleX, row->sampleY);
        if (shown != CLR_INVALID)
            row->colour = shown;
    }
}
