#include "engine/CanopySet.h"
#include "model/ClientLayout.h"
#include "model/ClientPainting.h"
#include "support/ClientSeeds.h"
#include "support/PanelLookup.h"
#include "support/ReferencePropagation.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One thing the user does to the shown canopy.
struct Step {
    enum Kind {
        kClick,     // a release at the panel's seed moved by (dx, dy), with the fabric in hand
        kEachPanel, // a click on every panel in table order, the fabrics of the step and the two after it by
                    // turns
        kClear,     // «Очистить»: every panel white, drawn again over an erased area
        kOpen,      // a design read: every panel a fabric, the one of the step and the next by turns
        kStoreOnly, // the panel's colour set in the table alone, the screen left as it is
    };
    Kind kind;
    const char *panel = "";
    const char *fabric = "WHT";
    bool matchRibs = true;
    int dx = 0;
    int dy = 0;
};

Step Click(const char *panel, const char *fabric, bool matchRibs = true, int dx = 0, int dy = 0)
{
    return {Step::kClick, panel, fabric, matchRibs, dx, dy};
}

struct Sequence {
    const char *name;
    std::vector<Step> steps;
};

// Panels named alike in both kinds, so each sequence runs on both.
const Sequence kSequences[] = {
    {"TopOfACellThenItsRibs",
     {Click("1T", "RED"), Click(" 8R", "NBL"), Click(" 7R", "RED"), Click("1B", "YEL")}},
    {"TheBiggestPanelAndItsNeighbours",
     {Click("3B", "RED"), Click("2B", "RED"), Click("3T", "NBL"), Click("10R", "RED"), Click("3B", "NBL")}},
    {"TheSameColourAgain", {Click("2T", "GOL"), Click("2T", "GOL"), Click(" 5R", "GOL"), Click("2B", "GOL")}},
    {"RibsFollowingOnlyLater",
     {Click("4T", "RED", false), Click(" 3R", "KGR", false), Click("4B", "RED"), Click(" 4R", "KGR"),
      Click("4T", "KGR")}},
    {"ClicksAwayFromTheSeeds",
     {Click("5T", "TUR", true, 1, 1), Click("5B", "BLK", true, -1, 1), Click("12R", "TUR", true, 1, -1)}},
    {"StabilizersAndSlider",
     {Click("1S", "RED"), Click("2S", "RED"), Click("SL", "RED"), Click("7T", "RED")}},
    {"EveryPanelInTurn", {{Step::kEachPanel, "", "RED"}, {Step::kEachPanel, "", "SIL"}}},
    {"AfterClear",
     {Click("6T", "MAG"), {Step::kClear}, Click("6B", "MAG"), Click("6T", "MAG"), Click(" 1R", "LEM")}},
    // The table ahead of the screen: the panel is not yet the colour its table holds, so its fill runs.
    {"TableAheadOfTheScreen",
     {{Step::kStoreOnly, "1B", "RED"},
      {Step::kStoreOnly, " 9R", "RED"},
      Click("1T", "RED"),
      Click("2T", "NBL"),
      {Step::kStoreOnly, "2B", "RED"},
      Click("2T", "RED")}},
    {"AfterOpen",
     {{Step::kOpen, "", "RED"},
      Click("1T", "NBL"),
      Click("1B", "RED"),
      Click("3B", "NBL"),
      {Step::kOpen, "", "WHT"},
      Click("2T", "WHT"),
      {Step::kEachPanel, "", "WHT"}}},
};

// A canopy of one kind on its window surface, clicked as the main window does.
struct Canopy {
    explicit Canopy(CanopyKind kind) : kind(kind) { Redraw(); }

    CCanopyView &View() { return *set.View(kind); }
    void Redraw()
    {
        // The main window erases the drawing area before a view out of date is drawn.
        EraseDrawingArea(surface);
        set.DrawCanopy(surface, kind, kOriginX, kOriginY);
    }

    CanopyKind kind;
    CCanopySet set;
    RasterSurface surface = MakeClientSurface();
};

// The fabric `offset` places after `code` in the palette.
COLORREF FabricAfter(const char *code, int offset)
{
    return FabricPalette[(FabricRow(code) + offset) % kPaletteRows].colour;
}

// The first panel whose region, the area of non-black pixels around its seed, holds another colour
// than its seed shows; empty when every region is of one colour.
std::string MixedRegion(CCanopyView &view, const RasterSurface &surface)
{
    for (int row = 0; row < view.PanelCount(); ++row) {
        const PanelRecord &panel = view.Panel(row);
        RasterSurface probe = surface;
        const COLORREF seed = probe.GetPixel(SeedX(panel), SeedY(panel));
        // The region painted in a colour found nowhere else, then every pixel of it compared.
        const COLORREF marker = MakeColour(1, 2, 3);
        ReferenceFill(probe, SeedX(panel), SeedY(panel), kBlack, marker);
        for (int y = 0; y < probe.Height(); ++y)
            for (int x = 0; x < probe.Width(); ++x)
                if (probe.GetPixel(x, y) == marker && surface.GetPixel(x, y) != seed)
                    return std::string(panel.name) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                           ")";
    }
    return {};
}

class Propagation : public testing::TestWithParam<CanopyKind>
{
};

// A click whose linked panels already show the colour in hand skips their fills; the surface, the
// picture and the panel table are what the rule's every fill would make of them, after every step.
TEST_P(Propagation, SkippingTheFillsThatChangeNothingMakesWhatEveryFillMakes)
{
    const CanopyKind kind = GetParam();
    for (const Sequence &sequence : kSequences) {
        Canopy fast(kind), plain(kind);
        ReferencePropagation reference;
        const auto click = [&](int row, int dx, int dy, COLORREF colour, bool matchRibs) {
            const PanelRecord &panel = fast.View().Panel(row);
            const int x = SeedX(panel) + dx, y = SeedY(panel) + dy;
            const int took = fast.set.FillAt(fast.surface, kind, x, y, kOriginX, kOriginY, colour);
            ASSERT_EQ(plain.set.FillAt(plain.surface, kind, x, y, kOriginX, kOriginY, colour), took);
            if (took == 0) {
                fast.set.SyncColors(fast.surface, kind, kOriginX, kOriginY, matchRibs);
                reference.SyncColors(plain.View(), plain.surface, kOriginX, kOriginY, matchRibs);
            }
        };
        int number = 0;
        for (const Step &step : sequence.steps) {
            const std::string where = std::string(sequence.name) + ", step " + std::to_string(++number);
            switch (step.kind) {
            case Step::kClick:
                click(RowNamed(fast.View(), step.panel), step.dx, step.dy, Fabric(step.fabric),
                      step.matchRibs);
                break;
            case Step::kEachPanel:
                for (int row = 0; row < fast.View().PanelCount(); ++row)
                    click(row, 0, 0, FabricAfter(step.fabric, row % 3), true);
                break;
            case Step::kClear:
                for (Canopy *canopy : {&fast, &plain}) {
                    canopy->set.ResetColors(kind);
                    canopy->Redraw();
                }
                break;
            case Step::kStoreOnly:
                for (Canopy *canopy : {&fast, &plain})
                    SetColourNamed(canopy->View(), step.panel, Fabric(step.fabric));
                break;
            case Step::kOpen:
                for (Canopy *canopy : {&fast, &plain}) {
                    for (int row = 0; row < canopy->View().PanelCount(); ++row)
                        canopy->View().SetPanelColour(row, FabricAfter(step.fabric, row % 2));
                    canopy->View().MarkDirty();
                    canopy->Redraw();
                }
                break;
            }
            ASSERT_FALSE(HasFatalFailure()) << where;

            ASSERT_TRUE(std::equal(fast.surface.Bits(), fast.surface.Bits() + kClientWidth * kClientHeight,
                                   plain.surface.Bits()))
                << where << ": the surfaces differ";
            for (int row = 0; row < fast.View().PanelCount(); ++row)
                ASSERT_EQ(fast.View().Panel(row).colour, plain.View().Panel(row).colour)
                    << where << ": " << fast.View().Panel(row).name;
            const RasterSurface &picture = *fast.View().Picture();
            for (int y = 0; y < kDrawAreaHeight; ++y)
                for (int x = 0; x < kDrawAreaWidth; ++x)
                    ASSERT_EQ(picture.GetPixel(x, y),
                              fast.surface.GetPixel(kDrawAreaLeft + x, kDrawAreaTop + y))
                        << where << ": the picture differs from the screen";
        }
        // The sequence did colour the canopy, so the comparison was not of two white drawings.
        EXPECT_NE(ColouredPanels(fast.View()), "") << sequence.name;
    }
}

// What the skip rests on: every region that holds a seed is of one colour throughout, after the first
// paint, a redraw from the tables, and any click.
TEST_P(Propagation, EveryRegionWithASeedIsOfOneColour)
{
    const CanopyKind kind = GetParam();
    Canopy canopy(kind);
    EXPECT_EQ(MixedRegion(canopy.View(), canopy.surface), "") << "after the first paint";
    for (int row = 0; row < canopy.View().PanelCount(); ++row)
        canopy.View().SetPanelColour(row, FabricAfter("BBY", row));
    canopy.View().MarkDirty();
    canopy.Redraw();
    EXPECT_EQ(MixedRegion(canopy.View(), canopy.surface), "") << "after a redraw from the tables";
    for (const char *panel : {"1T", " 8R", "3B", "SL"}) {
        const PanelRecord &p = canopy.View().Panel(RowNamed(canopy.View(), panel));
        ASSERT_EQ(canopy.set.FillAt(canopy.surface, kind, SeedX(p) + 1, SeedY(p), kOriginX, kOriginY,
                                    Fabric("RED")),
                  0);
        canopy.set.SyncColors(canopy.surface, kind, kOriginX, kOriginY, true);
        EXPECT_EQ(MixedRegion(canopy.View(), canopy.surface), "") << "after a click on " << panel;
    }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, Propagation, testing::Values(kSevenCell, kNineCell),
                         [](const auto &info) {
                             return info.param == kSevenCell ? "SevenCell" : "NineCell";
                         });

} // namespace
