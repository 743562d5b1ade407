#include "model/KeyboardFocus.h"

#include "canopy/FabricPalette.h"
#include "engine/CanopySet.h"
#include "engine/PanelMap.h"
#include "model/CanopyDesign.h"
#include "model/ClientLayout.h"
#include "model/PanelDescription.h"
#include "model/PanelFocus.h"
#include "model/SwatchFocus.h"
#include "support/ClientSeeds.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelLookup.h"

#include <queue>

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Around point 0 at (100, 100): points on both bounds of the right arrow's 45 degrees and just past
// them, and points straight in each direction at several distances.
const std::vector<FocusPoint> kPoints = {
    {100, 100}, // 0: where the moves start
    {130, 130}, // 1: 45 degrees below the right arrow, on its bound (and the down arrow's)
    {131, 70},  // 2: just within 45 degrees above the right arrow
    {129, 131}, // 3: just past the right arrow's bound, within the down arrow's
    {150, 100}, // 4: straight right, farther than 1 and 2
    {60, 100},  // 5: straight left
    {100, 40},  // 6: straight up
    {58, 58},   // 7: up and left, on both bounds
    {100, 130}, // 8: straight down, as near as 1 is not
};

struct Move {
    const char *name;
    int from;
    Arrow arrow;
    int to;
};

void PrintTo(const Move &move, std::ostream *out)
{
    *out << move.name;
}

class NearestInDirectionTest : public ::testing::TestWithParam<Move>
{
};

TEST_P(NearestInDirectionTest, TakesTheNearestPointWithinFortyFiveDegreesOfTheArrow)
{
    const Move &move = GetParam();
    EXPECT_EQ(NearestInDirection(kPoints, move.from, move.arrow), move.to);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, NearestInDirectionTest,
    ::testing::Values(
        // (30, 30) is 42.4 away, (31, -30) 43.1, (50, 0) 50: the bound is part of the arrow's range.
        Move{"RightTakesThePointOnTheBound", 0, Arrow::Right, 1},
        // (29, 31) lies past the right arrow's bound; (30, 0) is straight down's nearest.
        Move{"DownTakesTheNearestStraightBelow", 0, Arrow::Down, 8},
        Move{"LeftTakesTheOnlyPointThatWay", 0, Arrow::Left, 5},
        // (0, -60) is 60 away, (-42, -42) 59.4 and on the up arrow's bound.
        Move{"UpTakesTheDiagonalOnTheBound", 0, Arrow::Up, 7},
        // From (150, 100) nothing lies to the right: the focus stays.
        Move{"NothingThatWayKeepsTheFocus", 4, Arrow::Right, 4},
        Move{"FromTheFarRightLeftComesBackStraight", 4, Arrow::Left, 0},
        Move{"NoIndexOfTheListStays", 9, Arrow::Left, 9}, Move{"NegativeIndexStays", -1, Arrow::Up, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NearestInDirection, OfEquallyNearPointsTheFirstInTheListWins)
{
    const std::vector<FocusPoint> points = {{0, 0}, {10, 5}, {10, -5}, {10, 5}};
    EXPECT_EQ(NearestInDirection(points, 0, Arrow::Right), 1);
    const std::vector<FocusPoint> turned = {{0, 0}, {10, -5}, {10, 5}};
    EXPECT_EQ(NearestInDirection(turned, 0, Arrow::Right), 1);
    // A point in the same place as the start lies in no direction.
    EXPECT_EQ(NearestInDirection({{3, 3}, {3, 3}}, 0, Arrow::Down), 0);
}

class PanelMoves : public ::testing::TestWithParam<CanopyKind>
{
protected:
    CCanopySet set;
    const CCanopyView &view = *set.View(GetParam());
    CPanelMap map{GetParam(), kOriginX, kOriginY};

    int Row(std::string_view name) const { return RowNamed(view, name); }
};

// The arrows alone reach every panel from every panel, so no panel is out of the keyboard's reach.
TEST_P(PanelMoves, EveryPanelIsReachedFromEveryPanel)
{
    for (int start = 0; start < view.PanelCount(); ++start) {
        std::set<int> reached{start};
        std::queue<int> next;
        next.push(start);
        while (!next.empty()) {
            const int row = next.front();
            next.pop();
            for (const Arrow arrow : {Arrow::Left, Arrow::Right, Arrow::Up, Arrow::Down})
                if (const int to = PanelInDirection(view, row, arrow); reached.insert(to).second)
                    next.push(to);
        }
        EXPECT_EQ(static_cast<int>(reached.size()), view.PanelCount()) << NameOf(view.Panel(start));
    }
}

TEST_P(PanelMoves, AnArrowMovesToAPanelThatWayByTheSeeds)
{
    for (int row = 0; row < view.PanelCount(); ++row)
        for (const Arrow arrow : {Arrow::Left, Arrow::Right, Arrow::Up, Arrow::Down}) {
            const int to = PanelInDirection(view, row, arrow);
            ASSERT_GE(to, 0);
            ASSERT_LT(to, view.PanelCount());
            if (to == row)
                continue;
            const FocusPoint a = SeedPoint(view, row), b = SeedPoint(view, to);
            const int dx = b.x - a.x, dy = b.y - a.y;
            switch (arrow) {
            case Arrow::Left:
                EXPECT_TRUE(dx < 0 && std::abs(dy) <= -dx);
                break;
            case Arrow::Right:
                EXPECT_TRUE(dx > 0 && std::abs(dy) <= dx);
                break;
            case Arrow::Up:
                EXPECT_TRUE(dy < 0 && std::abs(dx) <= -dy);
                break;
            case Arrow::Down:
                EXPECT_TRUE(dy > 0 && std::abs(dx) <= dy);
                break;
            }
        }
}

TEST_P(PanelMoves, FromTheFirstTopPanelTwoStepsRightReachTheThirdOverTheRibBetween)
{
    // The top panels alternate with the ribs across the canopy, and cell 3 lies right of cell 1 on
    // both kinds.
    const int rib = PanelInDirection(view, Row("1T"), Arrow::Right);
    EXPECT_EQ(NameOf(view.Panel(rib)), GetParam() == kSevenCell ? "10R" : "12R");
    EXPECT_EQ(PanelInDirection(view, rib, Arrow::Right), Row("3T"));
    EXPECT_EQ(PanelInDirection(view, Row("3T"), Arrow::Left), rib);
    EXPECT_EQ(PanelInDirection(view, Row("SL"), Arrow::Down), Row("SL"));
}

TEST_P(PanelMoves, TheSeedIsWhereAClickFillsThePanel)
{
    for (int row = 0; row < view.PanelCount(); ++row) {
        const FocusPoint seed = SeedPoint(view, row);
        EXPECT_EQ(seed.x, SeedX(view.Panel(row)));
        EXPECT_EQ(seed.y, SeedY(view.Panel(row)));
        EXPECT_EQ(map.PanelAt(seed.x, seed.y), row) << NameOf(view.Panel(row));
    }
}

// The mark lies on the panel's own pixels only, off its edge, so it hides no line and no other panel,
// and every panel shows one around its seed.
TEST_P(PanelMoves, TheMarkLiesInsideItsPanelOffTheEdge)
{
    for (int row = 0; row < view.PanelCount(); ++row) {
        const Rect bounds = PanelBounds(map, row);
        const FocusPoint seed = SeedPoint(view, row);
        ASSERT_FALSE(bounds.IsEmpty());
        EXPECT_TRUE(bounds.left <= seed.x && seed.x < bounds.right && bounds.top <= seed.y &&
                    seed.y < bounds.bottom);
        int marked = 0, region = 0;
        for (int y = kDrawRect.top; y < kDrawRect.bottom; ++y)
            for (int x = kDrawRect.left; x < kDrawRect.right; ++x) {
                const bool inside = map.PanelAt(x, y) == row;
                region += inside ? 1 : 0;
                if (inside) {
                    EXPECT_TRUE(bounds.left <= x && x < bounds.right && bounds.top <= y && y < bounds.bottom);
                }
                if (!OnPanelMark(map, row, x, y))
                    continue;
                ++marked;
                ASSERT_TRUE(inside) << NameOf(view.Panel(row)) << " at " << x << ", " << y;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        EXPECT_EQ(map.PanelAt(x + dx, y + dy), row)
                            << NameOf(view.Panel(row)) << " touches its edge at " << x << ", " << y;
            }
        EXPECT_GT(marked, 0) << NameOf(view.Panel(row));
        EXPECT_LT(marked, region) << NameOf(view.Panel(row));
    }
    EXPECT_FALSE(OnPanelMark(map, -1, SeedPoint(view, 0).x, SeedPoint(view, 0).y));
    EXPECT_TRUE(PanelBounds(map, -1).IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PanelMoves, ::testing::Values(kSevenCell, kNineCell), [](const auto &info) {
    return info.param == kSevenCell ? "SevenCell" : "NineCell";
});

struct SwatchMove {
    const char *name;
    int from;
    Arrow arrow;
    int to;
};

void PrintTo(const SwatchMove &move, std::ostream *out)
{
    *out << move.name;
}

class SwatchMoves : public ::testing::TestWithParam<SwatchMove>
{
};

TEST_P(SwatchMoves, ArrowsWalkTheGridOfTwoRowsOfTen)
{
    EXPECT_EQ(SwatchInDirection(GetParam().from, GetParam().arrow), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, SwatchMoves,
    ::testing::Values(SwatchMove{"RightInTheUpperRow", 0, Arrow::Right, 1},
                      SwatchMove{"DownToTheLowerRow", 6, Arrow::Down, 16},
                      SwatchMove{"UpToTheUpperRow", 16, Arrow::Up, 6},
                      SwatchMove{"LeftInTheLowerRow", 17, Arrow::Left, 16},
                      SwatchMove{"RightEdgeDoesNotWrapToTheLowerRow", 9, Arrow::Right, 9},
                      SwatchMove{"LeftEdgeDoesNotWrapToTheUpperRow", 10, Arrow::Left, 10},
                      SwatchMove{"TopRowStays", 3, Arrow::Up, 3},
                      SwatchMove{"BottomRowStays", 19, Arrow::Down, 19},
                      SwatchMove{"NoSwatchStays", 20, Arrow::Left, 20}),
    [](const auto &info) { return std::string(info.param.name); });

// Each swatch's box is where SwatchAt finds that fabric, holds the fabric's sample point (where a
// click picks it) and is apart from every other swatch's, with the white ground between them.
TEST(SwatchBounds, HoldTheSwatchAndItsSamplePointAndNoOther)
{
    for (int row = 0; row < kPaletteRows; ++row) {
        const Rect box = SwatchBounds(row);
        ASSERT_FALSE(box.IsEmpty()) << row;
        EXPECT_EQ(box.bottom - box.top, 26) << row;
        EXPECT_TRUE(box.right - box.left == 26 || box.right - box.left == 27) << row;
        const PaletteColor &fabric = FabricPalette[row];
        EXPECT_TRUE(box.left <= fabric.sampleX && fabric.sampleX < box.right && box.top <= fabric.sampleY &&
                    fabric.sampleY < box.bottom)
            << row;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                ASSERT_EQ(SwatchAt(x - kPaletteRect.left, y - kPaletteRect.top), row) << row;
        // A frame two pixels wide around the box stays on the ground and inside the palette picture.
        for (int other = 0; other < kPaletteRows; ++other) {
            const Rect b = SwatchBounds(other);
            if (other != row) {
                EXPECT_TRUE(b.left >= box.right + 2 || b.right + 2 <= box.left || b.top >= box.bottom + 2 ||
                            b.bottom + 2 <= box.top)
                    << row << " and " << other;
            }
        }
        EXPECT_GE(box.left - 2, kPaletteRect.left);
        EXPECT_GE(box.top - 2, kPaletteRect.top);
        EXPECT_LE(box.right + 2, kPaletteRect.right);
        EXPECT_LE(box.bottom + 2, kPaletteRect.bottom);
    }
    EXPECT_TRUE(SwatchBounds(-1).IsEmpty());
    EXPECT_TRUE(SwatchBounds(kPaletteRows).IsEmpty());
}

// A swatch's mark: the two ground pixels around the swatch and the swatch's outermost pixel, and nothing
// else; a pixel of the swatch is the swatch's, the ground is none.
TEST(SwatchMark, IsAFrameTwoPixelsOutAndOneInOfEverySwatch)
{
    for (int row = 0; row < kPaletteRows; ++row) {
        const Rect box = SwatchBounds(row);
        const Rect mark = SwatchMarkBounds(row);
        EXPECT_EQ(mark.left, box.left - 2) << row;
        EXPECT_EQ(mark.top, box.top - 2) << row;
        EXPECT_EQ(mark.right, box.right + 2) << row;
        EXPECT_EQ(mark.bottom, box.bottom + 2) << row;
        const int y = (box.top + box.bottom) / 2;
        // Beyond the mark the next swatch may begin.
        constexpr int kUnchecked = -2;
        struct Column {
            int x;
            bool marked;
            int swatch;
        };
        for (const Column c : {Column{box.left - 3, false, kUnchecked},
                               {box.left - 2, true, -1},
                               {box.left - 1, true, -1},
                               {box.left, true, row},
                               {box.left + 1, false, row},
                               {box.right - 2, false, row},
                               {box.right - 1, true, row},
                               {box.right, true, -1},
                               {box.right + 1, true, -1},
                               {box.right + 2, false, kUnchecked}}) {
            EXPECT_EQ(OnSwatchMark(row, c.x, y), c.marked) << row << " at " << c.x - box.left;
            if (c.swatch != kUnchecked) {
                EXPECT_EQ(SwatchAtClient(c.x, y), c.swatch) << row << " at " << c.x - box.left;
            }
        }
    }
    EXPECT_FALSE(OnSwatchMark(-1, 0, 0));
    EXPECT_TRUE(SwatchMarkBounds(kPaletteRows).IsEmpty());
    EXPECT_EQ(SwatchAtClient(kPaletteRect.left - 1, kPaletteRect.top + 5), -1);
}

// The rules a focus area asks follow the design: the panels of the shown kind, the palette opening on
// the fabric in hand, and the same points, marks and moves as the free rules above.
TEST(FocusRules, FollowTheShownKindAndTheColourInHand)
{
    PaletteSnapshot palette;
    CCanopyDesign design;
    const PanelFocus panels(design);
    const SwatchFocus swatches(design);

    EXPECT_EQ(panels.Count(), design.Canopies().View(kSevenCell)->PanelCount());
    design.ShowKind(kNineCell);
    const CCanopyView &nine = *design.Canopies().View(kNineCell);
    ASSERT_EQ(panels.Count(), nine.PanelCount());
    for (int row = 0; row < nine.PanelCount(); ++row) {
        const FocusPoint p = panels.Point(row);
        EXPECT_EQ(panels.ItemAt(p.x, p.y), row) << row;
        EXPECT_EQ(panels.Move(row, Arrow::Left), PanelInDirection(nine, row, Arrow::Left)) << row;
        const Rect mark = panels.MarkBounds(row);
        const Rect bounds = PanelBounds(design.PanelMap(kNineCell), row);
        EXPECT_TRUE(mark.left == bounds.left && mark.top == bounds.top && mark.right == bounds.right &&
                    mark.bottom == bounds.bottom)
            << row;
    }
    EXPECT_EQ(panels.Entry(), -1);

    EXPECT_EQ(swatches.Count(), kPaletteRows);
    EXPECT_EQ(swatches.Entry(), FindPaletteIndex(kWhite));
    design.PickColour(FabricPalette[16].colour);
    EXPECT_EQ(swatches.Entry(), 16);
    const FocusPoint red = swatches.Point(16);
    EXPECT_EQ(swatches.ItemAt(red.x, red.y), 16);
    EXPECT_EQ(swatches.Move(16, Arrow::Up), 6);
    const Rect mark = swatches.MarkBounds(16);
    EXPECT_TRUE(swatches.OnMark(16, mark.left, mark.top));
    EXPECT_FALSE(swatches.OnMark(16, red.x, red.y));
}

} // namespace
