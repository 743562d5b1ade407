#include "engine/CanopyView.h"
#include "picture/DesignPicture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kGrey = MakeColour(240, 240, 240);
constexpr COLORREF kFrame = MakeColour(105, 105, 105);
constexpr COLORREF kRed = MakeColour(215, 0, 24);

// A window surface with its drawing area in the window's grey inside a frame of another colour.
RasterSurface Window()
{
    RasterSurface surface(kDrawAreaLeft + kDrawAreaWidth + 20, kDrawAreaTop + kDrawAreaHeight + 20);
    surface.FillRect({0, 0, surface.Width(), surface.Height()}, kGrey);
    const int right = kDrawAreaLeft + kDrawAreaWidth, bottom = kDrawAreaTop + kDrawAreaHeight;
    surface.FillRect({kDrawAreaLeft, kDrawAreaTop, right, kDrawAreaTop + 2}, kFrame);
    surface.FillRect({kDrawAreaLeft, bottom - 2, right, bottom}, kFrame);
    surface.FillRect({kDrawAreaLeft, kDrawAreaTop, kDrawAreaLeft + 2, bottom}, kFrame);
    surface.FillRect({right - 2, kDrawAreaTop, right, bottom}, kFrame);
    return surface;
}

// A black ring around a filled inside, in drawing-area pixels; right and bottom are its last pixels.
void Outline(RasterSurface &surface, int left, int top, int right, int bottom, COLORREF inside)
{
    const int x0 = kDrawAreaLeft + left, y0 = kDrawAreaTop + top;
    const int x1 = kDrawAreaLeft + right, y1 = kDrawAreaTop + bottom;
    surface.FillRect({x0, y0, x1 + 1, y1 + 1}, kBlack);
    surface.FillRect({x0 + 1, y0 + 1, x1, y1}, inside);
}

COLORREF At(const CanopyCutout &c, int x, int y)
{
    const std::uint32_t word = c.pixels.at(static_cast<std::size_t>(y * c.width + x));
    return (word >> 24) == 0 ? 0xFFFFFFFFu : MakeColour((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
}

// The cutout as rows of characters: '.' transparent, '#' black, 'r' red, 'g' the window's grey, 'w' white.
std::vector<std::string> Rows(const CanopyCutout &c)
{
    std::vector<std::string> rows;
    for (int y = 0; y < c.height; ++y) {
        std::string row;
        for (int x = 0; x < c.width; ++x) {
            const COLORREF colour = At(c, x, y);
            row += colour == 0xFFFFFFFFu ? '.'
                   : colour == kBlack    ? '#'
                   : colour == kRed      ? 'r'
                   : colour == kGrey     ? 'g'
                   : colour == kWhite    ? 'w'
                                         : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(CanopyCutout, TheOutlinesAndWhatTheyEncloseCroppedOnNothing)
{
    RasterSurface surface = Window();
    // A panel coloured in the window's own grey is still the canopy: only what lies outside the outlines
    // is taken away, whatever its colour.
    Outline(surface, 100, 50, 104, 53, kGrey);
    Outline(surface, 104, 53, 108, 55, kRed);
    const CanopyCutout cutout = CutOutCanopy(surface);
    ASSERT_EQ(cutout.width, 9);
    ASSERT_EQ(cutout.height, 6);
    // The crop's corner says where in the drawing area its pixels came from.
    EXPECT_EQ(cutout.left, 100);
    EXPECT_EQ(cutout.top, 50);
    EXPECT_EQ(Rows(cutout), (std::vector<std::string>{"#####....", "#ggg#....", "#ggg#....", "#########",
                                                      "....#rrr#", "....#####"}));
}

// The fills never pass between two diagonally touching outline pixels, so neither does the outside.
TEST(CanopyCutout, TheOutsideDoesNotPassADiagonalStep)
{
    RasterSurface surface = Window();
    Outline(surface, 20, 20, 24, 24, kWhite);
    // A gap that only a diagonal step crosses: the corner pixel swapped for one beside it.
    surface.SetPixel(kDrawAreaLeft + 20, kDrawAreaTop + 20, kGrey);
    surface.SetPixel(kDrawAreaLeft + 21, kDrawAreaTop + 21, kBlack);
    const CanopyCutout cutout = CutOutCanopy(surface);
    EXPECT_EQ(Rows(cutout), (std::vector<std::string>{".####", "##ww#", "#www#", "#www#", "#####"}));
}

TEST(CanopyCutout, AnOpenOutlineLetsTheOutsideIn)
{
    RasterSurface surface = Window();
    Outline(surface, 20, 20, 24, 24, kWhite);
    Outline(surface, 60, 30, 62, 32, kRed);
    surface.SetPixel(kDrawAreaLeft + 22, kDrawAreaTop + 20, kWhite);
    const CanopyCutout cutout = CutOutCanopy(surface);
    ASSERT_EQ(cutout.width, 43);
    ASSERT_EQ(cutout.height, 13);
    EXPECT_EQ(cutout.left, 20);
    EXPECT_EQ(cutout.top, 20);
    EXPECT_EQ(At(cutout, 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(At(cutout, 41, 11), kRed);
}

TEST(CanopyCutout, NothingWithoutAnOutlineOrAnArea)
{
    EXPECT_TRUE(CutOutCanopy(Window()).pixels.empty());
    EXPECT_TRUE(CutOutCanopy(RasterSurface(kDrawAreaLeft + kDrawAreaWidth - 1, 400)).pixels.empty());
}

} // namespace
