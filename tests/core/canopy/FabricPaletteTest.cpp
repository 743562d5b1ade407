#include "canopy/FabricPalette.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The palette is one table for the whole program; every test leaves it as it found it.
class Palette : public ::testing::Test
{
protected:
    std::array<PaletteColor, kPaletteRows + 1> saved;
    void SetUp() override { std::copy(std::begin(FabricPalette), std::end(FabricPalette), saved.begin()); }
    void TearDown() override { std::copy(saved.begin(), saved.end(), std::begin(FabricPalette)); }
};

// The palette picture as the main window shows it: picture pixel (px, py) at client (px + 10, py + 255).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? CLR_INVALID : pixels[std::size_t(y) * width + x];
    }
};

Picture LoadBmp(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes.at(at)) | std::uint32_t(bytes.at(at + 1)) << 8 | std::uint32_t(bytes.at(at + 2)) << 16 |
               std::uint32_t(bytes.at(at + 3)) << 24;
    };
    Picture p;
    EXPECT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.at(0), 'B');
    EXPECT_EQ(bytes.at(28), 24) << "bits per pixel";
    const std::uint32_t offset = u32(10);
    p.width = static_cast<int>(u32(18));
    p.height = static_cast<int>(u32(22));
    const std::size_t stride = (std::size_t(p.width) * 3 + 3) / 4 * 4;
    p.pixels.resize(std::size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t at = offset + std::size_t(p.height - 1 - y) * stride + std::size_t(x) * 3;
            p.pixels[std::size_t(y) * p.width + x] = MakeColour(bytes.at(at + 2), bytes.at(at + 1), bytes.at(at));
        }
    return p;
}

PixelReader ShownPicture(const Picture &picture)
{
    return [&picture](int x, int y) { return picture.At(x - 10, y - 255); };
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
    for (const Case c : {Case{15, 154, 49, 9}, {0, 139, 49, 9}, {0, 154, 64, 9}, {0, 154, 34, 9}, {16, 154, 49, -1},
                         {0, 170, 49, -1}, {0, 154, 65, -1}, {0, 138, 49, -1}}) {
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
    const Picture picture = LoadBmp(TOVRILA_RESOURCES_DIR "/palette.bmp");
    ASSERT_EQ(picture.width, 314);
    ASSERT_EQ(picture.height, 59);
    SamplePaletteColours(ShownPicture(picture));

    const COLORREF expected[kPaletteRows] = {
        MakeColour(49, 0, 99),    MakeColour(247, 0, 190),  MakeColour(255, 73, 246), MakeColour(247, 48, 74),
        MakeColour(247, 81, 16),  MakeColour(214, 255, 1),  MakeColour(247, 231, 0),  MakeColour(255, 190, 0),
        MakeColour(148, 223, 0),  MakeColour(0, 154, 49),   MakeColour(0, 134, 139),  MakeColour(255, 255, 255),
        MakeColour(115, 207, 255), MakeColour(1, 141, 215), MakeColour(0, 55, 239),   MakeColour(0, 8, 108),
        MakeColour(215, 0, 24),   MakeColour(141, 143, 141), MakeColour(69, 49, 49),  MakeColour(239, 48, 0),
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
