#include "engine/CanopyView.h"
#include "picture/DesignPicture.h"
#include "support/ReferenceFill.h"

#include <algorithm>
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

// The outside filled the plain way, pixel by pixel from a ring around the area, and cropped as the
// cutout is: what the cutout must be.
CanopyCutout ReferenceCutout(const RasterSurface &window)
{
    constexpr COLORREF kMark = MakeColour(1, 2, 3);
    RasterSurface area(kDrawAreaWidth + 2, kDrawAreaHeight + 2);
    area.FillRect({0, 0, area.Width(), area.Height()}, kGrey);
    for (int y = 0; y < kDrawAreaHeight; ++y)
        for (int x = 0; x < kDrawAreaWidth; ++x)
            area.SetPixel(x + 1, y + 1, window.GetPixel(kDrawAreaLeft + x, kDrawAreaTop + y));
    ReferenceFill(area, 0, 0, kBlack, kMark);
    int left = area.Width(), top = area.Height(), right = -1, bottom = -1;
    for (int y = 1; y <= kDrawAreaHeight; ++y)
        for (int x = 1; x <= kDrawAreaWidth; ++x)
            if (area.GetPixel(x, y) != kMark) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    CanopyCutout cutout;
    cutout.width = right - left + 1;
    cutout.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const COLORREF colour = area.GetPixel(x, y);
            cutout.pixels.push_back(colour == kMark ? 0u
                                                    : 0xFF000000u | (std::uint32_t(RedOf(colour)) << 16) |
                                                          (std::uint32_t(GreenOf(colour)) << 8) |
                                                          std::uint32_t(BlueOf(colour)));
        }
    return cutout;
}

// The outside reaches a pocket only by a way that turns up and down again, runs above and below every
// run it fills: a comb of teeth hanging from the top and rising from the bottom, and a spiral.
TEST(CanopyCutout, TheOutsideFollowsEveryTurnAsThePlainFillDoes)
{
    RasterSurface surface = Window();
    const auto line = [&](int x0, int y0, int x1, int y1) {
        surface.FillRect(
            {kDrawAreaLeft + x0, kDrawAreaTop + y0, kDrawAreaLeft + x1 + 1, kDrawAreaTop + y1 + 1}, kBlack);
    };
    // The comb: a closed box whose teeth leave a serpentine way inside, opened at one corner.
    line(10, 10, 90, 10);
    line(10, 60, 90, 60);
    line(10, 10, 10, 60);
    line(90, 10, 90, 60);
    for (int x = 20; x < 90; x += 10)
        line(x, (x / 10) % 2 ? 10 : 15, x, (x / 10) % 2 ? 55 : 60);
    surface.SetPixel(kDrawAreaLeft + 10, kDrawAreaTop + 11, kGrey);
    // The spiral, closed at its centre around a red panel.
    line(120, 10, 200, 10);
    line(200, 10, 200, 90);
    line(130, 90, 200, 90);
    line(130, 20, 130, 90);
    line(130, 20, 190, 20);
    line(190, 20, 190, 80);
    line(140, 80, 190, 80);
    line(140, 30, 140, 80);
    Outline(surface, 150, 40, 170, 60, kRed);
    const CanopyCutout cutout = CutOutCanopy(surface);
    const CanopyCutout expected = ReferenceCutout(surface);
    ASSERT_EQ(cutout.width, expected.width);
    ASSERT_EQ(cutout.height, expected.height);
    EXPECT_EQ(cutout.pixels, expected.pixels);
    // The comb's way is outside right to its far end; the spiral's panel is not.
    EXPECT_EQ(At(cutout, 85 - 10, 30 - 10), 0xFFFFFFFFu);
    EXPECT_EQ(At(cutout, 160 - 10, 50 - 10), kRed);
}

TEST(CanopyCutout, NothingWithoutAnOutlineOrAnArea)
{
    EXPECT_TRUE(CutOutCanopy(Window()).pixels.empty());
    EXPECT_TRUE(CutOutCanopy(RasterSurface(kDrawAreaLeft + kDrawAreaWidth - 1, 400)).pixels.empty());
}

} // namespace
