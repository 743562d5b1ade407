#include "flight/ColourVision.h"

#include "FlightFixture.h"
#include "engine/PanelPlace.h"
#include "engine/RasterSurface.h"
#include "flight/SkyContrast.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Published {
    Vision vision;
    float m[3][3];
};

// The published matrices at severity 1.0.
const Published kPublished[] = {
    {Vision::Protanopia,
     {{0.152286f, 1.052583f, -0.204868f},
      {0.114503f, 0.786281f, 0.099216f},
      {-0.003882f, -0.048116f, 1.051998f}}},
    {Vision::Deuteranopia,
     {{0.367322f, 0.860646f, -0.227968f},
      {0.280085f, 0.672501f, 0.047413f},
      {-0.011820f, 0.042940f, 0.968881f}}},
    {Vision::Tritanopia,
     {{1.255528f, -0.076749f, -0.178779f},
      {-0.078411f, 0.930809f, 0.147602f},
      {0.004733f, 0.691367f, 0.303900f}}},
};

class MachadoMatrix : public ::testing::TestWithParam<Published>
{
};

int Encoded(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(v * 255));
}

// A full primary is 1 in linear light, so what it turns into is the matrix's column, clamped and encoded.
TEST_P(MachadoMatrix, MapsEachPrimaryToItsPublishedColumn)
{
    const Published &p = GetParam();
    const COLORREF primaries[3] = {MakeColour(255, 0, 0), MakeColour(0, 255, 0), MakeColour(0, 0, 255)};
    for (int column = 0; column < 3; ++column) {
        const COLORREF seen = SimulateVision(primaries[column], p.vision);
        EXPECT_NEAR(RedOf(seen), Encoded(p.m[0][column]), 1) << "column " << column;
        EXPECT_NEAR(GreenOf(seen), Encoded(p.m[1][column]), 1) << "column " << column;
        EXPECT_NEAR(BlueOf(seen), Encoded(p.m[2][column]), 1) << "column " << column;
        for (int row = 0; row < 3; ++row)
            EXPECT_FLOAT_EQ(MatrixOf(p.vision)[row][column], p.m[row][column]);
    }
    // A half-level primary: 0.2140 in linear light, scaled by the column.
    const COLORREF half = SimulateVision(MakeColour(0, 128, 0), p.vision);
    const double linear = std::pow((128 / 255.0 + 0.055) / 1.055, 2.4);
    EXPECT_NEAR(RedOf(half), Encoded(p.m[0][1] * linear), 1);
    EXPECT_NEAR(GreenOf(half), Encoded(p.m[1][1] * linear), 1);
    EXPECT_NEAR(BlueOf(half), Encoded(p.m[2][1] * linear), 1);
}

TEST_P(MachadoMatrix, KeepsWhiteAndGreys)
{
    for (const int level : {0, 17, 128, 200, 255}) {
        const COLORREF grey = MakeColour(level, level, level);
        const COLORREF seen = SimulateVision(grey, GetParam().vision);
        EXPECT_NEAR(RedOf(seen), level, 1);
        EXPECT_NEAR(GreenOf(seen), level, 1);
        EXPECT_NEAR(BlueOf(seen), level, 1);
    }
}

TEST_P(MachadoMatrix, APictureIsEachOfItsPixelsSeenSo)
{
    RasterSurface surface(6, 4);
    for (int i = 0; i < 24; ++i)
        surface.SetPixel(i % 6, i / 6, FabricPalette[i % kPaletteRows].colour);
    SimulateVision(surface, GetParam().vision);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(surface.GetPixel(i % 6, i / 6),
                  SimulateVision(FabricPalette[i % kPaletteRows].colour, GetParam().vision));
}

INSTANTIATE_TEST_SUITE_P(Deficiencies, MachadoMatrix, ::testing::ValuesIn(kPublished));

TEST(NormalVision, ChangesNothing)
{
    RasterSurface surface(3, 1);
    surface.SetPixel(0, 0, MakeColour(200, 10, 30));
    surface.SetPixel(1, 0, MakeColour(1, 2, 3));
    SimulateVision(surface, Vision::Normal);
    EXPECT_EQ(surface.GetPixel(0, 0), MakeColour(200, 10, 30));
    EXPECT_EQ(SimulateVision(MakeColour(1, 2, 3), Vision::Normal), MakeColour(1, 2, 3));
}

struct KnownContrast {
    COLORREF a;
    COLORREF b;
    double ratio;
};

class WcagContrast : public ::testing::TestWithParam<KnownContrast>
{
};

TEST_P(WcagContrast, IsTheKnownRatioEitherWayRound)
{
    EXPECT_NEAR(ContrastRatio(GetParam().a, GetParam().b), GetParam().ratio, 0.01);
    EXPECT_NEAR(ContrastRatio(GetParam().b, GetParam().a), GetParam().ratio, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Colours, WcagContrast,
                         ::testing::Values(KnownContrast{kBlack, kWhite, 21.0},
                                           KnownContrast{MakeColour(0x76, 0x76, 0x76), kWhite, 4.54},
                                           KnownContrast{MakeColour(255, 0, 0), kWhite, 4.00},
                                           KnownContrast{MakeColour(0, 0, 255), kBlack, 2.44},
                                           KnownContrast{MakeColour(40, 90, 160), MakeColour(40, 90, 160),
                                                         1.0}));

// The largest fabric of the bottom skin is the one with the most area, not the most panels: the tip
// cells are smaller.
TEST(BottomContrast, TakesTheFabricWithTheMostBottomArea)
{
    const Wing wing = BuildWing(kSevenCell);
    const std::vector<double> areas = PanelAreas(wing);
    const COLORREF red = MakeColour(220, 0, 20), navy = MakeColour(0, 0, 128),
                   yellow = MakeColour(255, 200, 0);
    std::vector<COLORREF> colours(TableOf(kSevenCell).size(), yellow); // the top and the rest: not counted
    double centre = 0, outer = 0;
    for (const char *name : {"1B", "2B", "3B"}) {
        colours[static_cast<std::size_t>(RowOf(kSevenCell, name))] = red;
        centre += areas[static_cast<std::size_t>(RowOf(kSevenCell, name))];
    }
    for (const char *name : {"4B", "5B", "6B", "7B"}) {
        colours[static_cast<std::size_t>(RowOf(kSevenCell, name))] = navy;
        outer += areas[static_cast<std::size_t>(RowOf(kSevenCell, name))];
    }
    ASSERT_GT(outer, centre);
    SkyContrast contrast = BottomContrast(wing, colours);
    EXPECT_EQ(contrast.fabric, navy);
    EXPECT_DOUBLE_EQ(contrast.clearSky, ContrastRatio(navy, kClearSky));
    EXPECT_DOUBLE_EQ(contrast.overcastSky, ContrastRatio(navy, kOvercastSky));
    // Three centre cells and one tip cell outweigh three tip cells.
    colours[static_cast<std::size_t>(RowOf(kSevenCell, "4B"))] = red;
    EXPECT_EQ(BottomContrast(wing, colours).fabric, red);
    // An uncoloured bottom is white cloth.
    EXPECT_EQ(BottomContrast(wing, {}).fabric, kWhite);
    EXPECT_NEAR(BottomContrast(wing, {}).overcastSky, ContrastRatio(kWhite, kOvercastSky), 1e-12);
}

} // namespace
