#include "model/ClickRules.h"

#include "model/ClientLayout.h"
#include "model/ClientPainting.h"
#include "model/WindowColours.h"
#include "support/ClientSeeds.h"
#include "support/PanelLookup.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kInHand = MakeColour(0, 55, 239);
constexpr COLORREF kSwatchColour = MakeColour(215, 0, 24);

// The palette area as the window shows it: a white ground with one coloured swatch at its top left.
RasterSurface MakePaletteSurface()
{
    RasterSurface s = MakeClientSurface();
    s.FillRect(kPaletteRect, kWhite);
    s.FillRect({15, 260, 38, 282}, kSwatchColour);
    return s;
}

TEST(ClickRules, APaletteReleasePicksTheColourUnderItAndWhiteOnlyInTheWhiteSwatch)
{
    struct Case {
        const char *what;
        int x, y;
        bool onPalette;
        COLORREF picked;
    };
    const Case cases[] = {
        {"a coloured swatch", 26, 271, true, kSwatchColour},
        {"the white ground", 100, 300, true, kInHand},
        {"the white swatch", 53, 300, true, kWhite},
        {"white swatch, left column", 42, 300, true, kWhite},
        {"left of the white swatch", 41, 300, true, kInHand},
        {"white swatch, right column", 66, 300, true, kWhite},
        {"right of the white swatch", 67, 300, true, kInHand},
        {"white swatch, top row", 53, 286, true, kWhite},
        {"above the white swatch", 53, 285, true, kInHand},
        {"palette, first column past the left edge", 11, 300, true, kInHand},
        {"palette, left edge", 10, 300, false, kInHand},
        {"palette, right edge", 295, 300, false, kInHand},
        {"palette, top edge", 100, 255, false, kInHand},
        {"palette, bottom edge", 100, 315, false, kInHand},
        {"swatch of the colour in hand", 100, 240, false, kInHand},
    };
    for (const Case &c : cases) {
        CCanopySet set;
        RasterSurface surface = MakePaletteSurface();
        const ClickOutcome outcome = ClickClientArea(set, kSevenCell, surface, c.x, c.y, kInHand, false);
        EXPECT_EQ(outcome.onPalette, c.onPalette) << c.what;
        EXPECT_EQ(outcome.colour, c.picked) << c.what;
        EXPECT_FALSE(outcome.filled) << c.what;
    }
}

TEST(ClickRules, AFailedReadCountsAsWhite)
{
    // A surface too narrow to hold the white swatch: every palette read there fails.
    CCanopySet set;
    RasterSurface narrow(40, kClientHeight);
    EXPECT_EQ(ClickClientArea(set, kSevenCell, narrow, 53, 300, kInHand, false).colour, kWhite);
    EXPECT_EQ(ClickClientArea(set, kSevenCell, narrow, 100, 300, kInHand, false).colour, kInHand);
}

TEST(ClickRules, OnlyReleasesInsideTheDrawingAreaFillTheCanopy)
{
    CCanopySet set;
    RasterSurface surface = MakeClientSurface();
    set.DrawCanopy(surface, kSevenCell, kOriginX, kOriginY);
    const CCanopyView &view = *set.View(kSevenCell);
    const PanelRecord &first = view.Panel(0);
    // Releases on the drawing area's edges take no fill and pick no colour.
    for (const auto &[x, y] : {std::pair{kDrawRect.left, 100}, std::pair{kDrawRect.right, 100},
                               std::pair{300, kDrawRect.top}, std::pair{300, kDrawRect.bottom}}) {
        const ClickOutcome outcome = ClickClientArea(set, kSevenCell, surface, x, y, kInHand, false);
        EXPECT_FALSE(outcome.filled) << x << "," << y;
        EXPECT_FALSE(outcome.onPalette) << x << "," << y;
    }
    EXPECT_EQ(view.Panel(0).colour, kWhite);

    const ClickOutcome outcome =
        ClickClientArea(set, kSevenCell, surface, SeedX(first), SeedY(first), kInHand, false);
    EXPECT_TRUE(outcome.filled);
    EXPECT_FALSE(outcome.onPalette);
    EXPECT_EQ(outcome.colour, kInHand);
    EXPECT_EQ(view.Panel(0).colour, kInHand);
    // Another kind than the two canopies takes no fill.
    EXPECT_FALSE(ClickClientArea(set, 2, surface, SeedX(first), SeedY(first), kSwatchColour, false).filled);
}

} // namespace
