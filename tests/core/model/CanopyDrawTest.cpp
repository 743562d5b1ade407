#include "engine/CanopySet.h"
#include "model/ClientPainting.h"
#include "model/WindowColours.h"
#include "support/ClientSeeds.h"
#include "support/PanelLookup.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class CanopyDraw : public ::testing::TestWithParam<CanopyKind>
{
protected:
    CCanopySet set;
    RasterSurface surface = MakeClientSurface();
    CCanopyView &view = *set.View(GetParam());

    void Draw() { set.DrawCanopy(surface, GetParam(), kOriginX, kOriginY); }
};

TEST_P(CanopyDraw, FirstPaintDrawsTheOutlineFillsNoPanelAndKeepsAPicture)
{
    EXPECT_TRUE(view.IsDirty());
    EXPECT_FALSE(view.HasPicture());
    Draw();
    EXPECT_FALSE(view.IsDirty());
    EXPECT_TRUE(view.HasPicture());
    for (int row = 0; row < view.PanelCount(); ++row)
        EXPECT_EQ(surface.GetPixel(SeedX(view.Panel(row)), SeedY(view.Panel(row))), kWhite)
            << view.Panel(row).name;
    // The first outline point is a black line pixel; the background and frame are untouched.
    const OutlineTable outline = GetParam() == kSevenCell ? SevenCellOutline() : NineCellOutline();
    EXPECT_EQ(surface.GetPixel(kOriginX + outline[1].x, kOriginY + outline[1].y), kBlack);
    EXPECT_EQ(surface.GetPixel(20, 40), kWindowColour);
    EXPECT_EQ(surface.GetPixel(10, 100), kEdgeLight);
    // The band between the slider's rectangles is white, the frame of the drawing area is in the picture.
    EXPECT_EQ(surface.GetPixel(kOriginX + 411, kOriginY + 170), kWhite);
    const RasterSurface &picture = *view.Picture();
    for (int y = 0; y < kDrawAreaHeight; ++y)
        for (int x = 0; x < kDrawAreaWidth; ++x)
            ASSERT_EQ(picture.GetPixel(x, y), surface.GetPixel(kDrawAreaLeft + x, kDrawAreaTop + y));
}

TEST_P(CanopyDraw, EverySeedLiesInItsOwnClosedRegion)
{
    Draw();
    // Flood each seed with its own colour; a seed already coloured would share a region with an earlier
    // one, and a region that leaked would reach the frame.
    for (int row = 0; row < view.PanelCount(); ++row) {
        const PanelRecord &p = view.Panel(row);
        ASSERT_EQ(surface.GetPixel(SeedX(p), SeedY(p)), kWhite) << p.name << " shares a region";
        surface.SelectObject(MakeBrush(MakeColour(row + 1, 7, 9)));
        surface.FloodFill(SeedX(p), SeedY(p), kBlack);
        ASSERT_EQ(surface.GetPixel(11, 100), kEdgeHighlight) << p.name << " leaks";
        ASSERT_EQ(surface.GetPixel(20, 40), kWindowColour) << p.name << " leaks";
    }
}

TEST_P(CanopyDraw, ColouredPanelsAreFilledFromTheirSeedsAndWhiteOnesAreNot)
{
    const COLORREF red = MakeColour(200, 10, 10);
    view.SetPanelColour(0, red);
    Draw();
    const PanelRecord &first = view.Panel(0);
    EXPECT_EQ(surface.GetPixel(SeedX(first), SeedY(first)), red);
    EXPECT_EQ(surface.GetPixel(SeedX(view.Panel(1)), SeedY(view.Panel(1))), kWhite);
}

TEST_P(CanopyDraw, ACleanPaintOnlyRestoresThePicture)
{
    Draw();
    const RasterSurface *picture = view.Picture();
    // A colour change that bypasses the view's flag is not drawn: a clean paint reads no table.
    view.SetPanelColour(0, MakeColour(1, 2, 3));
    surface.FillRect(
        {kDrawAreaLeft, kDrawAreaTop, kDrawAreaLeft + kDrawAreaWidth, kDrawAreaTop + kDrawAreaHeight},
        kWindowColour);
    Draw();
    EXPECT_EQ(view.Picture(), picture);
    EXPECT_EQ(surface.GetPixel(SeedX(view.Panel(0)), SeedY(view.Panel(0))), kWhite);
    EXPECT_EQ(surface.GetPixel(11, 100), kEdgeHighlight);
}

TEST_P(CanopyDraw, ResetRedrawsIntoTheSamePicture)
{
    view.SetPanelColour(2, MakeColour(9, 90, 200));
    Draw();
    const RasterSurface *picture = view.Picture();
    view.ResetColors();
    EXPECT_TRUE(view.IsDirty());
    for (int row = 0; row < view.PanelCount(); ++row)
        EXPECT_EQ(view.Panel(row).colour, kWhite);
    RasterSurface fresh = MakeClientSurface();
    set.DrawCanopy(fresh, GetParam(), kOriginX, kOriginY);
    EXPECT_EQ(view.Picture(), picture);
    EXPECT_EQ(fresh.GetPixel(SeedX(view.Panel(2)), SeedY(view.Panel(2))), kWhite);
}

TEST_P(CanopyDraw, ThePictureIsTheDrawingAreaWhateverTheOrigin)
{
    set.DrawCanopy(surface, GetParam(), kOriginX + 5, kOriginY + 4);
    const RasterSurface &picture = *view.Picture();
    EXPECT_EQ(picture.GetPixel(0, 50), kEdgeLight);
    for (int y = 0; y < kDrawAreaHeight; ++y)
        for (int x = 0; x < kDrawAreaWidth; ++x)
            ASSERT_EQ(picture.GetPixel(x, y), surface.GetPixel(kDrawAreaLeft + x, kDrawAreaTop + y));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, CanopyDraw, ::testing::Values(kSevenCell, kNineCell),
                         [](const auto &info) {
                             return info.param == kSevenCell ? "SevenCell" : "NineCell";
                         });

TEST(CanopyDrawWalks, TheOutlineEndsAfterTwoHundredAndFiftyPairs)
{
    // A closed box, lines to the current position up to pair 248, a white-fill marker at pair 249 whose
    // seed is pair 250, then a line at pair 251 that lies past the limit.
    std::vector<OutlinePoint> outline{{-1, -1}, {100, 50}, {140, 50}, {140, 70}, {100, 70}, {100, 50}};
    while (outline.size() < 249)
        outline.push_back({100, 50});
    outline.push_back({-2, -2});
    outline.push_back({120, 60});
    outline.push_back({200, 100});
    outline.push_back({0, 0});
    const std::vector<PanelRecord> panels{{0, 0, 0, 0, "", {0, 0, 0, 0}}};
    CCanopyView view(outline, panels);
    RasterSurface surface = MakeClientSurface();
    view.DrawCanopy(surface, 0, 0);
    EXPECT_EQ(surface.GetPixel(140, 70), kBlack);
    EXPECT_EQ(surface.GetPixel(120, 60), kWhite);
    EXPECT_EQ(surface.GetPixel(150, 75), kWindowColour);
}

TEST(CanopyDrawWalks, APanelTableWithoutItsEndRowIsWalkedToRowFortyOnly)
{
    std::vector<PanelRecord> panels;
    for (int i = 0; i < 45; ++i)
        panels.push_back({i + 1, 50, 50, 0x123456, "P", {0, 0, 0, 0}});
    CCanopyView view(SevenCellOutline(), panels);
    EXPECT_EQ(view.PanelCount(), kMaxPanelRows);
    EXPECT_EQ(view.Panel(40).colour, kWhite);
    EXPECT_EQ(view.Panel(41).colour, 0x123456u);
    EXPECT_EQ(view.FindPanel(41), 40);
    EXPECT_EQ(view.FindPanel(42), -1);
}

TEST(CanopyDrawWalks, AnUnknownKindDrawsResetsAndFillsNothing)
{
    CCanopySet set;
    RasterSurface surface = MakeClientSurface();
    const RasterSurface before = surface;
    for (const CanopyKind kind : {-1, 2, 7}) {
        EXPECT_EQ(set.View(kind), nullptr);
        set.DrawCanopy(surface, kind, kOriginX, kOriginY);
        set.ResetColors(kind);
        EXPECT_EQ(set.FillAt(surface, kind, 300, 100, kOriginX, kOriginY, kBlack), 1);
        set.SyncColors(surface, kind, kOriginX, kOriginY, true);
    }
    EXPECT_TRUE(std::equal(surface.Bits(), surface.Bits() + kClientWidth * kClientHeight, before.Bits()));
}

TEST(FindPanel, ZeroAndUnknownIdsGiveMinusOne)
{
    CCanopySet set;
    for (const CanopyKind kind : {kSevenCell, kNineCell}) {
        const CCanopyView &view = *set.View(kind);
        EXPECT_EQ(view.FindPanel(0), -1);
        EXPECT_EQ(view.FindPanel(999), -1);
        EXPECT_EQ(view.FindPanel(view.Panel(5).id), 5);
    }
    EXPECT_EQ(set.View(kSevenCell)->FindPanel(32), -1); // the slider is 36, not the next free id
    EXPECT_EQ(set.View(kSevenCell)->FindPanel(36), 31);
}

} // namespace
