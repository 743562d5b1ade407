#include "engine/CanopyView.h"
#include "picture/DesignPicture.h"
#include "support/ReferenceCutout.h"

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

// The cut-out of `surface`, checked to be the plain fill's pixel for pixel and in the same place.
CanopyCutout CutOutAsThePlainFill(const RasterSurface &surface)
{
    CanopyCutout cutout = CutOutCanopy(surface);
    const CanopyCutout expected = ReferenceCutout(surface);
    EXPECT_EQ(cutout.width, expected.width);
    EXPECT_EQ(cutout.height, expected.height);
    EXPECT_EQ(cutout.left, expected.left);
    EXPECT_EQ(cutout.top, expected.top);
    EXPECT_TRUE(cutout.pixels == expected.pixels);
    return cutout;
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
    const CanopyCutout cutout = CutOutAsThePlainFill(surface);
    if (::testing::Test::HasFailure())
        return;
    // The comb's way is outside right to its far end; the spiral's panel is not.
    EXPECT_EQ(At(cutout, 85 - 10, 30 - 10), 0xFFFFFFFFu);
    EXPECT_EQ(At(cutout, 160 - 10, 50 - 10), kRed);
}

// Shapes that make the runs of a row meet those above and below in every way: a way one pixel wide that
// winds, gaps of one pixel in an outline and passages of one pixel between two, outlines on the area's
// edges and corners, a chequer board (every step diagonal, every run one pixel), bars one pixel apart,
// and seeded noise of every density, each held to the plain fill pixel by pixel.
struct Shape {
    const char *name;
    void (*draw)(RasterSurface &surface);
};

void PrintTo(const Shape &shape, std::ostream *out)
{
    *out << shape.name;
}

void Black(RasterSurface &s, int x0, int y0, int x1, int y1)
{
    s.FillRect({kDrawAreaLeft + x0, kDrawAreaTop + y0, kDrawAreaLeft + x1 + 1, kDrawAreaTop + y1 + 1},
               kBlack);
}

void Dot(RasterSurface &s, int x, int y, COLORREF colour)
{
    s.SetPixel(kDrawAreaLeft + x, kDrawAreaTop + y, colour);
}

template <int Density> void Noise(RasterSurface &s)
{
    std::uint32_t state = 0x2545F491u + Density;
    for (int y = 0; y < kDrawAreaHeight; ++y)
        for (int x = 0; x < kDrawAreaWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            if ((state >> 24) % 100 < Density)
                Dot(s, x, y, kBlack);
            else if ((state >> 16) % 7 == 0)
                Dot(s, x, y, kRed);
        }
}

const Shape kShapes[] = {
    {"a winding way one pixel wide",
     [](RasterSurface &s) {
         Black(s, 0, 0, kDrawAreaWidth - 1, kDrawAreaHeight - 1);
         for (int y = 1; y < kDrawAreaHeight - 1; y += 2)
             for (int x = 1; x < kDrawAreaWidth - 1; ++x)
                 Dot(s, x, y, kWhite);
         for (int y = 2; y < kDrawAreaHeight - 2; y += 2)
             Dot(s, y % 4 ? 1 : kDrawAreaWidth - 2, y, kWhite);
         Dot(s, 0, 1, kWhite);
     }},
    {"gaps of one pixel in outlines",
     [](RasterSurface &s) {
         Outline(s, 10, 10, 60, 60, kWhite);
         Dot(s, 35, 10, kWhite);
         Outline(s, 70, 10, 120, 60, kRed);
         Dot(s, 70, 35, kRed);
         Outline(s, 130, 10, 180, 60, kWhite);
         Dot(s, 130, 10, kWhite);
         Outline(s, 190, 10, 240, 60, kWhite);
         Outline(s, 200, 20, 230, 50, kRed);
         Dot(s, 200, 35, kWhite);
         Dot(s, 240, 36, kWhite);
         // Two outlines one pixel apart, the pixel between them a passage.
         Outline(s, 250, 10, 300, 60, kWhite);
         Outline(s, 302, 10, 350, 60, kRed);
         Dot(s, 250, 30, kWhite);
         Dot(s, 300, 30, kWhite);
     }},
    {"outlines on the edges and corners",
     [](RasterSurface &s) {
         Outline(s, 0, 0, 40, 30, kWhite);
         Outline(s, kDrawAreaWidth - 41, 0, kDrawAreaWidth - 1, 30, kRed);
         Outline(s, 0, kDrawAreaHeight - 31, 40, kDrawAreaHeight - 1, kRed);
         Outline(s, kDrawAreaWidth - 41, kDrawAreaHeight - 31, kDrawAreaWidth - 1, kDrawAreaHeight - 1,
                 kWhite);
         Black(s, 100, 0, 100, kDrawAreaHeight - 1);
         Black(s, 0, 90, kDrawAreaWidth - 1, 90);
         Dot(s, 0, 0, kWhite);
         Dot(s, kDrawAreaWidth - 1, 15, kWhite);
         Dot(s, 20, kDrawAreaHeight - 1, kWhite);
     }},
    {"a frame around the whole area",
     [](RasterSurface &s) {
         Outline(s, 0, 0, kDrawAreaWidth - 1, kDrawAreaHeight - 1, kWhite);
         Outline(s, 50, 50, 90, 90, kRed);
     }},
    {"a whole black area", [](RasterSurface &s) { Black(s, 0, 0, kDrawAreaWidth - 1, kDrawAreaHeight - 1); }},
    {"a chequer board",
     [](RasterSurface &s) {
         for (int y = 20; y < 120; ++y)
             for (int x = 30 + y % 2; x < 300; x += 2)
                 Dot(s, x, y, kBlack);
     }},
    {"bars one pixel apart",
     [](RasterSurface &s) {
         for (int x = 5; x < kDrawAreaWidth - 5; x += 2)
             Black(s, x, x % 4 == 1 ? 0 : 3, x, x % 4 == 1 ? kDrawAreaHeight - 4 : kDrawAreaHeight - 1);
     }},
    {"noise 10", Noise<10>},
    {"noise 35", Noise<35>},
    {"noise 50", Noise<50>},
    {"noise 60", Noise<60>},
    {"noise 90", Noise<90>},
};

class CanopyCutoutShapes : public testing::TestWithParam<Shape>
{
};

TEST_P(CanopyCutoutShapes, IsWhatThePlainFillLeaves)
{
    RasterSurface surface = Window();
    GetParam().draw(surface);
    CutOutAsThePlainFill(surface);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CanopyCutoutShapes, testing::ValuesIn(kShapes));

TEST(CanopyCutout, NothingWithoutAnOutlineOrAnArea)
{
    EXPECT_TRUE(CutOutCanopy(Window()).pixels.empty());
    EXPECT_TRUE(CutOutCanopy(RasterSurface(kDrawAreaLeft + kDrawAreaWidth - 1, 400)).pixels.empty());
}

} // namespace
