#include "model/ClickRules.h"
#include "model/ClientPainting.h"
#include "model/WindowColours.h"
#include "support/ClientSeeds.h"
#include "support/PanelLookup.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

constexpr COLORREF kRed = MakeColour(215, 0, 24);
constexpr COLORREF kBlue = MakeColour(0, 55, 239);

class ClickFill : public ::testing::TestWithParam<CanopyKind>
{
protected:
    CCanopySet set;
    RasterSurface surface = MakeClientSurface();
    CCanopyView &view = *set.View(GetParam());

    void SetUp() override { set.DrawCanopy(surface, GetParam(), kOriginX, kOriginY); }

    int Row(const char *name) const { return RowNamed(view, name); }
    COLORREF Shown(int row) const { return surface.GetPixel(SeedX(view.Panel(row)), SeedY(view.Panel(row))); }

    // A click through the main window's own rules: 0 when the canopy took it, 1 when refused.
    int Click(int x, int y, COLORREF colour, bool matchRibs)
    {
        return ClickClientArea(set, GetParam(), surface, x, y, colour, matchRibs).filled ? 0 : 1;
    }
    int ClickPanel(const char *name, COLORREF colour, bool matchRibs)
    {
        const PanelRecord &p = view.Panel(Row(name));
        return Click(SeedX(p), SeedY(p), colour, matchRibs);
    }

    // The rows that must have taken the colour: the clicked one and, with matchRibs, its cell.
    std::set<int> CellOf(const char *name, bool matchRibs) const
    {
        std::set<int> rows{Row(name)};
        if (matchRibs)
            for (const int link : view.Panel(Row(name)).links)
                if (link != 0)
                    rows.insert(view.FindPanel(link));
        return rows;
    }

    void ExpectTableEqualsScreenAndPicture() const
    {
        for (int row = 0; row < view.PanelCount(); ++row)
            EXPECT_EQ(view.Panel(row).colour, Shown(row)) << view.Panel(row).name;
        const RasterSurface &picture = *view.Picture();
        for (int y = 0; y < kDrawAreaHeight; ++y)
            for (int x = 0; x < kDrawAreaWidth; ++x)
                ASSERT_EQ(picture.GetPixel(x, y), surface.GetPixel(kDrawAreaLeft + x, kDrawAreaTop + y));
    }
};

TEST_P(ClickFill, RefusesClicksOutsideClosedRegions)
{
    const RasterSurface before = surface;
    struct Case {
        const char *what;
        int x, y;
    };
    const Case cases[] = {
        {"background", 20, 40},
        {"background below the canopy", 100, 205},
        {"frame, outer column", 10, 100},
        {"frame, inner column", 11, 100},
        {"frame, right", 550, 100},
        {"frame, top", 300, 34},
        {"frame, bottom", 300, 216},
        {"slider band, left", kOriginX + 411, kOriginY + 170},
        {"slider band, bottom", kOriginX + 444, kOriginY + 186},
        {"slider corner circle", kOriginX + 411, kOriginY + 154},
        {"slider corner circle, lower right", kOriginX + 483, kOriginY + 186},
        {"just above the slider", kOriginX + 440, kOriginY + 145},
    };
    for (const Case &c : cases)
        EXPECT_EQ(set.FillAt(surface, GetParam(), c.x, c.y, kOriginX, kOriginY, kRed), 1) << c.what;
    EXPECT_TRUE(std::equal(surface.Bits(), surface.Bits() + kClientWidth * kClientHeight, before.Bits()));
}

TEST_P(ClickFill, RefusesTheBackgroundAboveTheSliderEvenWhenItsRowIsClosed)
{
    // Two black posts close the row around the click; only the slider's top edge ends the downward run.
    const int x = kOriginX + 440, y = kOriginY + 147;
    for (int j = y - 2; j < kOriginY + 150; ++j) {
        surface.SetPixel(x - 15, j, kBlack);
        surface.SetPixel(x + 15, j, kBlack);
    }
    ASSERT_EQ(surface.GetPixel(x, y), kWindowColour);
    EXPECT_EQ(set.FillAt(surface, GetParam(), x, y, kOriginX, kOriginY, kRed), 1);
}

TEST_P(ClickFill, AClickOnABlackLineWithShortRunsIsAcceptedAndFillsNothing)
{
    // The centre line of cell 1 between top and bottom surface: an interior black pixel.
    int x = SeedX(view.Panel(Row("1T")));
    int y = SeedY(view.Panel(Row("1T")));
    while (surface.GetPixel(x, y) != kBlack)
        ++y;
    const RasterSurface before = surface;
    EXPECT_EQ(set.FillAt(surface, GetParam(), x, y, kOriginX, kOriginY, kRed), 0);
    EXPECT_TRUE(std::equal(surface.Bits(), surface.Bits() + kClientWidth * kClientHeight, before.Bits()));
}

TEST_P(ClickFill, TheSliderPanelFillsInsideItsInnerRectangle)
{
    EXPECT_EQ(ClickPanel("SL", kRed, true), 0);
    EXPECT_EQ(view.Panel(Row("SL")).colour, kRed);
    EXPECT_EQ(surface.GetPixel(kOriginX + 411, kOriginY + 170), kWhite);
    for (int row = 0; row < view.PanelCount(); ++row) {
        if (row != Row("SL")) {
            EXPECT_EQ(view.Panel(row).colour, kWhite) << view.Panel(row).name;
        }
    }
}

TEST_P(ClickFill, PropagatesToTheCellWithMatchRibsAndNotWithout)
{
    for (const bool matchRibs : {false, true})
        for (const char *clicked : {"1T", "1B", " 8R", "3B", "2T", "1S", "SL"}) {
            view.ResetColors();
            surface = MakeClientSurface();
            set.DrawCanopy(surface, GetParam(), kOriginX, kOriginY);

            ASSERT_EQ(ClickPanel(clicked, kRed, matchRibs), 0) << clicked;
            const std::set<int> cell = CellOf(clicked, matchRibs);
            for (int row = 0; row < view.PanelCount(); ++row) {
                const COLORREF expected = cell.count(row) ? kRed : kWhite;
                EXPECT_EQ(view.Panel(row).colour, expected) << clicked << (matchRibs ? " with" : " without")
                                                            << " matchRibs: " << view.Panel(row).name;
            }
            ExpectTableEqualsScreenAndPicture();
            EXPECT_EQ(view.PendingCount(), 0u);
        }
}

TEST_P(ClickFill, ALaterClickOnTheSameCellSpreadsAgain)
{
    ASSERT_EQ(ClickPanel("1T", kRed, true), 0);
    ASSERT_EQ(ClickPanel("1B", kBlue, true), 0);
    for (const int row : CellOf("1B", true))
        EXPECT_EQ(view.Panel(row).colour, kBlue) << view.Panel(row).name;
    ExpectTableEqualsScreenAndPicture();
}

TEST_P(ClickFill, TheSameColourAgainChangesNothing)
{
    ASSERT_EQ(ClickPanel("2T", kRed, false), 0);
    const RasterSurface before = surface;
    EXPECT_EQ(ClickPanel("2T", kRed, true), 0);
    EXPECT_TRUE(std::equal(surface.Bits(), surface.Bits() + kClientWidth * kClientHeight, before.Bits()));
    EXPECT_EQ(view.Panel(Row("2B")).colour, kWhite);
}

TEST_P(ClickFill, ASeedThatCannotBeReadKeepsItsColour)
{
    // A surface too small to hold the seeds of the right half of the canopy.
    RasterSurface small(200, 345);
    view.SetPanelColour(Row("7T"), kBlue);
    set.SyncColors(small, GetParam(), kOriginX, kOriginY, true);
    EXPECT_EQ(view.Panel(Row("7T")).colour, kBlue);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ClickFill, ::testing::Values(kSevenCell, kNineCell),
                         [](const auto &info) {
                             return info.param == kSevenCell ? "SevenCell" : "NineCell";
                         });

} // namespace
