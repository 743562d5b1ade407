#include "canopy/FabricPalette.h"

#include "support/PaletteSnapshot.h"

#include <gtest/gtest.h>

namespace {

// The palette is one table for the whole program; every test leaves it as it found it.
class Palette : public ::testing::Test
{
    // GoogleTest creates a new fixture object for each test, so the snapshot is made before the
    // test body runs and destroyed after it.
    PaletteSnapshot saved;
};

TEST_F(Palette, EveryDefaultColourFindsItsOwnRow)
{
    for (int row = 0; row < kPaletteRows; ++row)
        EXPECT_EQ(FindPaletteIndex(FabricPalette[row].colour), row) << FabricPalette[row].code;
    // The fixed colours tie row numbers to colours; the loop alone would still pass if the table
    // were reordered.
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
    // Tries the last accepted and first refused level: green 139 is 15 below 154 and matches, 138
    // does not. Red is 0 in the table, so it can only be exceeded.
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
    // Row 18 is (16, 16, 16) by default, so black misses it by a single level.
    EXPECT_EQ(FindPaletteIndex(kBlack), -1);
    FabricPalette[5].colour = MakeColour(10, 10, 10);
    EXPECT_EQ(FindPaletteIndex(MakeColour(12, 12, 12)), 5); // row 18 (16, 16, 16) matches too
}

TEST_F(Palette, AReadThatFailsLeavesTheRowAsItWas)
{
    // Only the upper swatch row can be read; the lower rows keep their defaults and stay findable.
    const COLORREF before = FabricPalette[15].colour;
    // Here y is a client coordinate: the upper swatches lie at 258 to 283, the lower ones at 286
    // to 311. The test needs the lower sample points at 290 or beyond.
    SamplePaletteColours([](int, int y) { return y < 290 ? MakeColour(0, 0, 1) : CLR_INVALID; });
    EXPECT_EQ(FabricPalette[0].colour, MakeColour(0, 0, 1));
    EXPECT_EQ(FabricPalette[15].colour, before);
    // The sampled upper rows are now almost black and come first in the search, yet must not
    // capture the colours of the lower rows.
    EXPECT_EQ(FindPaletteIndex(before), 15);
    EXPECT_EQ(FindPaletteIndex(FabricPalette[19].colour), 19);
}

} // namespace
