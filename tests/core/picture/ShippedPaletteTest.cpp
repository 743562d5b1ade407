#include "canopy/FabricPalette.h"
#include "picture/BitmapFile.h"
#include "support/PaletteSnapshot.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// The palette sampled off the shipped picture, read by the BMP reader as the program reads it.

namespace {

// The palette is one table for the whole program; every test leaves it as it found it.
class Palette : public ::testing::Test
{
    PaletteSnapshot saved;
};

// The shipped palette picture as the main window shows it: picture pixel (px, py) at client
// (px + 10, py + 255).
RasterSurface ShippedPicture()
{
    std::ifstream in(TOVRILA_RESOURCES_DIR "/palette.bmp", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BitmapFile file = DecodeBitmapFile(bytes);
    EXPECT_EQ(file.result, BitmapFile::Result::Read);
    return std::move(file.picture);
}

PixelReader ShownPicture(const RasterSurface &picture)
{
    return [&picture](int x, int y) {
        return picture.Contains(x - 10, y - 255) ? picture.GetPixel(x - 10, y - 255) : CLR_INVALID;
    };
}

TEST_F(Palette, SamplingTheShownPictureMovesEveryRowToItsPictureColour)
{
    const RasterSurface picture = ShippedPicture();
    ASSERT_EQ(picture.Width(), 314);
    ASSERT_EQ(picture.Height(), 59);
    SamplePaletteColours(ShownPicture(picture));

    const COLORREF expected[kPaletteRows] = {
        MakeColour(49, 0, 99),     MakeColour(247, 0, 190), MakeColour(255, 73, 246),
        MakeColour(247, 48, 74),   MakeColour(247, 81, 16), MakeColour(214, 255, 1),
        MakeColour(247, 231, 0),   MakeColour(255, 190, 0), MakeColour(148, 223, 0),
        MakeColour(0, 154, 49),    MakeColour(0, 134, 139), MakeColour(255, 255, 255),
        MakeColour(115, 207, 255), MakeColour(1, 141, 215), MakeColour(0, 55, 239),
        MakeColour(0, 8, 108),     MakeColour(215, 0, 24),  MakeColour(141, 143, 141),
        MakeColour(69, 49, 49),    MakeColour(239, 48, 0),
    };
    for (int row = 0; row < kPaletteRows; ++row) {
        EXPECT_EQ(FabricPalette[row].colour, expected[row]) << FabricPalette[row].code;
        EXPECT_EQ(FindPaletteIndex(expected[row]), row) << FabricPalette[row].code;
    }
    EXPECT_EQ(FindPaletteIndex(kWhite), 11);
    EXPECT_EQ(FindPaletteIndex(kBlack), -1);
    EXPECT_EQ(FabricPalette[kPaletteRows].colour, CLR_INVALID);
}

} // namespace
