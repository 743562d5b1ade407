#include "engine/RasterSurface.h"

#include "support/ReferenceFill.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

constexpr COLORREF kRed = MakeColour(255, 0, 0);
constexpr COLORREF kGreen = MakeColour(0, 200, 0);

RasterSurface WhiteSurface(int w, int h)
{
    RasterSurface s(w, h);
    s.FillRect({0, 0, w, h}, kWhite);
    return s;
}

int CountColour(const RasterSurface &s, COLORREF c)
{
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            n += s.GetPixel(x, y) == c;
    return n;
}

TEST(RasterSurfaceLines, LineToTheCurrentPositionSetsNoPixel)
{
    RasterSurface s = WhiteSurface(10, 10);
    s.MoveTo(4, 4);
    s.LineTo(4, 4);
    EXPECT_EQ(CountColour(s, kBlack), 0);
}

TEST(RasterSurfaceLines, LeavesOutTheEndPixelAndStepsOnePixelAlongTheLongerAxis)
{
    struct Case {
        int x0, y0, x1, y1;
    };
    for (const Case c : {Case{1, 1, 8, 1}, {1, 1, 1, 8}, {1, 1, 8, 4}, {8, 7, 2, 1}, {2, 8, 6, 1}}) {
        RasterSurface s = WhiteSurface(10, 10);
        s.MoveTo(c.x0, c.y0);
        s.LineTo(c.x1, c.y1);
        const int steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
        EXPECT_EQ(CountColour(s, kBlack), steps) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        EXPECT_EQ(s.GetPixel(c.x0, c.y0), kBlack);
        EXPECT_EQ(s.GetPixel(c.x1, c.y1), kWhite);
        // Each pixel lies within half a pixel of the ideal segment.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                if (s.GetPixel(x, y) != kBlack)
                    continue;
                const double dx = c.x1 - c.x0, dy = c.y1 - c.y0;
                const double t = std::abs(dx) >= std::abs(dy) ? (x - c.x0) / dx : (y - c.y0) / dy;
                const double ideal = std::abs(dx) >= std::abs(dy) ? c.y0 + t * dy : c.x0 + t * dx;
                const double actual = std::abs(dx) >= std::abs(dy) ? y : x;
                EXPECT_LE(std::abs(actual - ideal), 0.5 + 1e-9) << x << "," << y;
            }
    }
}

TEST(RasterSurfaceLines, AClosedRectangleHasAllFourCorners)
{
    RasterSurface s = WhiteSurface(12, 12);
    s.MoveTo(2, 3);
    s.LineTo(9, 3);
    s.LineTo(9, 8);
    s.LineTo(2, 8);
    s.LineTo(2, 3);
    for (const auto &[x, y] : {std::pair{2, 3}, {9, 3}, {9, 8}, {2, 8}})
        EXPECT_EQ(s.GetPixel(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(CountColour(s, kBlack), 2 * 7 + 2 * 5);
}

TEST(RasterSurfaceFill, DoesNotPassBetweenDiagonallyTouchingBorderPixels)
{
    // A diagonal line of single pixels splits the surface in two.
    RasterSurface s = WhiteSurface(8, 8);
    s.MoveTo(0, 0);
    s.LineTo(8, 8);
    s.SelectObject(MakeBrush(kRed));
    s.FloodFill(0, 7, kBlack);
    EXPECT_EQ(s.GetPixel(7, 0), kWhite);
    EXPECT_EQ(s.GetPixel(1, 0), kWhite);
    EXPECT_EQ(s.GetPixel(0, 1), kRed);
    EXPECT_EQ(CountColour(s, kRed), 28);
}

TEST(RasterSurfaceFill, StopsAtExactlyTheBorderColourOnly)
{
    RasterSurface s = WhiteSurface(9, 3);
    s.SetPixel(3, 0, MakeColour(1, 0, 0)); // near black is painted over
    s.SetPixel(3, 1, MakeColour(1, 0, 0));
    s.SetPixel(3, 2, MakeColour(1, 0, 0));
    for (int y = 0; y < 3; ++y)
        s.SetPixel(6, y, kBlack);
    s.SelectObject(MakeBrush(kRed));
    s.FloodFill(0, 0, kBlack);
    EXPECT_EQ(s.GetPixel(3, 1), kRed);
    EXPECT_EQ(s.GetPixel(5, 2), kRed);
    EXPECT_EQ(s.GetPixel(6, 1), kBlack);
    EXPECT_EQ(s.GetPixel(7, 1), kWhite);
}

TEST(RasterSurfaceFill, StartedOnABorderPixelOrOutsideChangesNothing)
{
    RasterSurface s = WhiteSurface(5, 5);
    s.SetPixel(2, 2, kBlack);
    s.SelectObject(MakeBrush(kRed));
    s.FloodFill(2, 2, kBlack);
    s.FloodFill(-1, 2, kBlack);
    s.FloodFill(2, 5, kBlack);
    EXPECT_EQ(CountColour(s, kRed), 0);
}

TEST(RasterSurfaceFill, PaintsThroughPixelsThatAlreadyHaveTheBrushColour)
{
    // A red wall across a white box: the fill must cross it and reach the far side.
    RasterSurface s = WhiteSurface(9, 5);
    for (int y = 0; y < 5; ++y)
        s.SetPixel(4, y, kRed);
    s.SelectObject(MakeBrush(kRed));
    s.FloodFill(0, 0, kBlack);
    EXPECT_EQ(CountColour(s, kRed), 45);
    // The visited marks do not survive the fill: a second fill of another colour covers everything.
    s.SelectObject(MakeBrush(kGreen));
    s.FloodFill(8, 4, kBlack);
    EXPECT_EQ(CountColour(s, kGreen), 45);
}

TEST(RasterSurfaceFill, MatchesTheFourNeighbourReferenceOnFixedDrawings)
{
    // Fixed mazes of lines and scattered border and brush-coloured pixels, filled from many seeds.
    std::mt19937 random(20261222);
    for (int drawing = 0; drawing < 12; ++drawing) {
        RasterSurface base = WhiteSurface(61, 47);
        std::uniform_int_distribution<int> px(0, 60), py(0, 46), kind(0, 9);
        for (int i = 0; i < 25; ++i) {
            base.MoveTo(px(random), py(random));
            base.LineTo(px(random), py(random));
        }
        for (int i = 0; i < 150; ++i)
            base.SetPixel(px(random), py(random), kind(random) < 5 ? kBlack : kRed);
        for (int seed = 0; seed < 8; ++seed) {
            const int x = px(random), y = py(random);
            RasterSurface fast = base, slow = base;
            fast.SelectObject(MakeBrush(kRed));
            fast.FloodFill(x, y, kBlack);
            ReferenceFill(slow, x, y, kBlack, kRed);
            ASSERT_TRUE(std::equal(fast.Bits(), fast.Bits() + 61 * 47, slow.Bits()))
                << "drawing " << drawing << " seed " << x << "," << y;
        }
    }
}

TEST(RasterSurfaceFill, MatchesTheReferenceOnMazesOfThousandsOfSpans)
{
    // One-pixel corridors and scattered walls large enough that the fill leaves its spans for words of
    // 64 pixels; brush-coloured pixels nowhere, everywhere (met before that happens) or only on the right
    // (met after). The corridors lie on even columns, or on odd ones, so that some run along the first
    // and the last bit of a word; the last maze is walls on the left and open rows on the right, whose
    // runs cross words both ways.
    const int n = 181;
    for (int shape = 0; shape < 5; ++shape) {
        for (const int redFrom : {n, 0, n / 2}) {
            std::mt19937 random(7);
            RasterSurface base = WhiteSurface(n, n);
            const int wallsFrom = shape == 3 ? 0 : 1;
            for (int x = wallsFrom; x < n; x += 2) {
                if (shape == 0 || shape == 3) { // a serpentine, open alternately at the bottom and the top
                    base.FillRect({x, 0, x + 1, n}, kBlack);
                    base.SetPixel(x, (x / 2) % 2 ? 0 : n - 1, kWhite);
                }
                if (shape == 1) // a comb hanging from the top row
                    base.FillRect({x, 1, x + 1, n}, kBlack);
            }
            std::uniform_int_distribution<int> p(0, n - 1);
            if (shape == 2) // a quarter of the pixels are walls
                for (int i = 0; i < n * n / 4; ++i)
                    base.SetPixel(p(random), p(random), kBlack);
            if (shape == 4) // about a fifth of the left two thirds
                for (int i = 0; i < n * n / 6; ++i)
                    base.SetPixel(p(random) * 2 / 3, p(random), kBlack);
            for (int i = 0; i < 300 && redFrom < n; ++i)
                base.SetPixel(std::uniform_int_distribution<int>(redFrom, n - 1)(random), p(random), kRed);
            for (auto [x, y] : {std::pair{0, 0}, {n / 2, n / 2}}) {
                while (base.GetPixel(x, y) == kBlack)
                    ++x;
                RasterSurface fast = base, slow = base;
                fast.SelectObject(MakeBrush(kRed));
                const Rect box = fast.FloodFill(x, y, kBlack);
                ReferenceFill(slow, x, y, kBlack, kRed);
                ASSERT_TRUE(std::equal(fast.Bits(), fast.Bits() + n * n, slow.Bits()))
                    << "shape " << shape << " red from " << redFrom << " seed " << x << "," << y;
                // The box returned holds every pixel that changed.
                for (int py = 0; py < n; ++py) {
                    for (int px = 0; px < n; ++px) {
                        if (fast.GetPixel(px, py) != base.GetPixel(px, py)) {
                            ASSERT_TRUE(box.left <= px && px < box.right && box.top <= py && py < box.bottom);
                        }
                    }
                }
            }
        }
    }
}

TEST(RasterSurfaceReads, OutsideTheSurfaceIsInvalid)
{
    RasterSurface s = WhiteSurface(4, 3);
    for (const auto &[x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {100, 100}})
        EXPECT_EQ(s.GetPixel(x, y), CLR_INVALID) << x << "," << y;
    EXPECT_EQ(s.GetPixel(3, 2), kWhite);
}

TEST(RasterSurfaceReads, BlockCopyKeepsEveryValue)
{
    RasterSurface source(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            source.SetPixel(x, y, MakeColour(x * 40, y * 50, x + y));
    RasterSurface target = WhiteSurface(10, 10);
    target.BitBlt(3, 2, 4, 3, source, 1, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.GetPixel(3 + x, 2 + y), source.GetPixel(1 + x, 1 + y));
    EXPECT_EQ(target.GetPixel(2, 2), kWhite);
    EXPECT_EQ(target.GetPixel(7, 2), kWhite);
    // A block that reaches past either surface copies what lies inside both.
    target.BitBlt(8, 8, 6, 5, source, 0, 0);
    EXPECT_EQ(target.GetPixel(9, 9), source.GetPixel(1, 1));
}

TEST(RasterSurfaceObjects, AReplacedBrushIsReleasedOnceNoSurfaceHoldsIt)
{
    RasterSurface a(2, 2), b(2, 2);
    BrushRef red = MakeBrush(kRed);
    std::weak_ptr<const Brush> watch = red;
    a.SelectObject(red);
    b.SelectObject(red);
    red.reset();
    a.SelectObject(MakeBrush(kGreen));
    EXPECT_FALSE(watch.expired()); // still selected into b
    b.SelectObject(MakeBrush(kGreen));
    EXPECT_TRUE(watch.expired());
}

// The runs a fill tells are what the undo record compares and the picture copies: they must hold every
// pixel it painted, once, and nothing else, whatever the shape; where they are not known it must say so.
TEST(RasterSurfaceFill, TellsExactlyThePixelsItPaintedAsRuns)
{
    struct Case {
        const char *what;
        int width, height;
        void (*draw)(RasterSurface &);
        int x, y;
        bool spansKnown;
    };
    const auto none = [](RasterSurface &) {};
    const Case cases[] = {
        {"the whole surface, every edge touched", 23, 9, none, 11, 4, true},
        {"a ring around an island, the hole left out", 40, 30,
         [](RasterSurface &s) {
             s.FillRect({2, 2, 38, 3}, kBlack);
             s.FillRect({2, 27, 38, 28}, kBlack);
             s.FillRect({2, 2, 3, 28}, kBlack);
             s.FillRect({37, 2, 38, 28}, kBlack);
             s.FillRect({12, 10, 25, 20}, kBlack);
             s.FillRect({16, 13, 20, 16}, kGreen); // inside the island: not reached
         },
         5, 5, true},
        {"a region reaching the left and bottom edges through gaps", 30, 20,
         [](RasterSurface &s) {
             s.FillRect({0, 5, 30, 6}, kBlack);
             s.FillRect({10, 5, 12, 6}, kWhite);
             s.FillRect({20, 0, 21, 20}, kBlack);
         },
         3, 15, true},
        {"brush-coloured pixels already in the region", 31, 17,
         [](RasterSurface &s) {
             for (int i = 0; i < 31; i += 3)
                 s.SetPixel(i, (i * 7) % 17, kRed);
             s.FillRect({15, 0, 16, 12}, kBlack);
         },
         2, 2, true},
        {"the seed on the border", 12, 12,
         [](RasterSurface &s) {
             s.FillRect({0, 6, 12, 7}, kBlack);
         },
         4, 6, true},
        {"the seed off the surface", 12, 12, none, 12, 3, true},
        {"a comb of thousands of one-pixel teeth", 181, 181,
         [](RasterSurface &s) {
             for (int x = 1; x < 181; x += 2)
                 s.FillRect({x, 1, x + 1, 181}, kBlack);
         },
         0, 0, false},
    };
    for (const Case &c : cases) {
        RasterSurface base = WhiteSurface(c.width, c.height);
        c.draw(base);
        RasterSurface fast = base;
        // A fill before the one looked at leaves runs of its own; they must not be told for the next.
        fast.SelectObject(MakeBrush(kGreen));
        fast.FloodFill(c.width - 1, c.height - 1, kBlack);
        RasterSurface slow = fast;
        fast.SelectObject(MakeBrush(kRed));
        const Rect box = fast.FloodFill(c.x, c.y, kBlack);
        constexpr COLORREF kMark = MakeColour(1, 2, 3);
        ReferenceFill(slow, c.x, c.y, kBlack, kMark);

        const std::vector<RasterSurface::FillSpan> *spans = fast.PaintedSpans();
        ASSERT_EQ(spans != nullptr, c.spansKnown) << c.what;
        if (!spans)
            continue;
        std::vector<int> times(static_cast<std::size_t>(c.width) * c.height, 0);
        for (const RasterSurface::FillSpan &span : *spans) {
            ASSERT_TRUE(span.y >= 0 && span.y < c.height && span.left >= 0 && span.left <= span.right &&
                        span.right < c.width)
                << c.what << ": a run off the surface";
            for (int x = span.left; x <= span.right; ++x)
                ++times[static_cast<std::size_t>(span.y) * c.width + x];
        }
        int area = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool painted = slow.GetPixel(x, y) == kMark;
                area += painted;
                ASSERT_EQ(times[static_cast<std::size_t>(y) * c.width + x], painted ? 1 : 0)
                    << c.what << " at " << x << "," << y;
                if (painted) {
                    ASSERT_TRUE(box.left <= x && x < box.right && box.top <= y && y < box.bottom) << c.what;
                }
            }
        EXPECT_EQ(spans->empty(), area == 0) << c.what;
        EXPECT_EQ(box.IsEmpty(), area == 0) << c.what;
    }
}

TEST(RasterSurfaceObjects, EllipseOutlinesWithThePenAndFillsWithTheBrush)
{
    RasterSurface s = WhiteSurface(12, 12);
    s.SelectObject(MakeBrush(kRed));
    s.Ellipse(1, 1, 10, 10);
    EXPECT_EQ(s.GetPixel(5, 5), kRed);
    EXPECT_EQ(s.GetPixel(5, 1), kBlack);
    EXPECT_EQ(s.GetPixel(1, 5), kBlack);
    EXPECT_EQ(s.GetPixel(9, 5), kBlack);
    EXPECT_EQ(s.GetPixel(1, 1), kWhite);
    EXPECT_EQ(s.GetPixel(10, 5), kWhite);
    // The outline is closed: a fill from outside does not reach the inside.
    s.SelectObject(MakeBrush(kGreen));
    s.FloodFill(0, 0, kBlack);
    EXPECT_EQ(s.GetPixel(5, 5), kRed);
}

} // namespace
