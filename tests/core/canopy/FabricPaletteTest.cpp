#include "canopy/FabricPalette.h"

#include "picture/BitmapFile.h"
#include "support/PaletteSnapshot.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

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

TEST_F(Palette, EveryDefaultColourFindsItsOwnRow)
{
    for (int row = 0; row < kPaletteRows; ++row)
        EXPECT_EQ(FindPaletteIndex(FabricPalette[row].colour), row) << FabricPalette[row].code;
    EXPECT_EQ(FindPaletteIndex(MakeColour(255, 174, 0)), 7);
    EXPECT_EQ(FindPaletteIndex(MakeColour(255, 0, 0)), 16);
    EXPECT_EQ(FindPaletteIndex(kWhite), 11);
}

TEST_F(Palette, ToleranceIsFifteenLevelsOnEachChannel)
{
    // Kelly green (0, 154, 49) has no neighbour within 16 levels.
    struct Case {
        int r, g, b;
        int expected;
    };
    for (const Case c : {Case{15, 154, 49, 9},
                         {0, 139, 49, 9},
                         {0, 154, 64, 9},
                         {0, 154, 34, 9},
                         {16, 154, 49, -1},
                         {0, 170, 49, -1},
                         {0, 154, 65, -1},
                         {0, 138, 49, -1}}) {
        EXPECT_EQ(FindPaletteIndex(MakeColour(c.r, c.g, c.b)), c.expected) << c.r << "," << c.g << "," << c.b;
    }
}

TEST_F(Palette, PureBlackMatchesNoRowAndTheLowestOfTwoMatchesWins)
{
    EXPECT_EQ(FindPaletteIndex(kBlack), -1);
    FabricPalette[5].colour = MakeColour(10, 10, 10);
    EXPECT_EQ(FindPaletteIndex(MakeColour(12, 12, 12)), 5); // row 18 (16, 16, 16) matches too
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

TEST_F(Palette, AReadThatFailsLeavesTheRowAsItWas)
{
    // Only the upper swatch row can be read; the lower rows keep their defaults and stay findable.
    const COLORREF before = FabricPalette[15].colour;
    SamplePaletteColours([](int, int y) { return y < 290 ? MakeColour(0, 0, 1) : CLR_INVALID; });
    EXPECT_EQ(FabricPalette[0].colour, MakeColour(0, 0, 1));
    EXPECT_EQ(FabricPalette[15].colour, before);
    EXPECT_EQ(FindPaletteIndex(before), 15);
    EXPECT_EQ(FindPaletteIndex(FabricPalette[19].colour), 19);
}

} // namespace
