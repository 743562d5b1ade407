#include "engine/PanelMirror.h"

#include "engine/CanopySet.h"
#include "engine/PanelMap.h"
#include "engine/PanelPlace.h"
#include "model/ClientPainting.h"
#include "model/WindowColours.h"
#include "support/ClientSeeds.h"
#include "support/PanelLookup.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

class PanelMirror : public ::testing::TestWithParam<CanopyKind>
{
protected:
    CCanopySet set;
    CCanopyView &view = *set.View(GetParam());
    const CPanelMap map{GetParam(), kOriginX, kOriginY};

    int Row(std::string_view name) const { return RowNamed(view, name); }
    std::string_view NameOfRow(int row) const { return row < 0 ? "none" : NameOf(view.Panel(row)); }

    // The middle of the outline's extent: the centre line of the drawing.
    int CentreX() const
    {
        const OutlineTable outline = GetParam() == kSevenCell ? SevenCellOutline() : NineCellOutline();
        int left = 10000, right = -1;
        for (const OutlinePoint p : outline)
            if (p.x > 0 && p.y > 0) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
        return (left + right) / 2;
    }
};

TEST_P(PanelMirror, EveryPanelMapsToAPanelOfItsGroupOnTheOtherSide)
{
    const int centre = CentreX();
    for (int row = 0; row < view.PanelCount(); ++row) {
        const PanelRecord &panel = view.Panel(row);
        const int mirror = MirrorRow(view, row);
        ASSERT_GE(mirror, 0) << panel.name;
        const PanelRecord &other = view.Panel(mirror);
        EXPECT_EQ(PlaceOf(NameOf(panel)).group, PlaceOf(NameOf(other)).group) << panel.name;
        EXPECT_EQ(MirrorRow(view, mirror), row) << panel.name;
        if (mirror != row) {
            EXPECT_TRUE((panel.seedX < centre) != (other.seedX < centre))
                << panel.name << " and " << other.name << " on one side of x = " << centre;
        }
    }
}

TEST_P(PanelMirror, PairsFollowTheNumbering)
{
    const int ribs = GetParam() == kSevenCell ? 15 : 19;
    const std::string lastRib = std::to_string(ribs) + "R";
    const std::string centreRib = (ribs / 2 + 1 < 10 ? " " : "") + std::to_string(ribs / 2 + 1) + "R";
    const struct {
        std::string a, b;
    } pairs[] = {{"1T", "1T"},          {"1B", "1B"},     {"2T", "3T"},
                 {"4B", "5B"},          {"6T", "7T"},     {"1S", "2S"},
                 {"SL", "SL"},          {" 1R", lastRib}, {" 2R", GetParam() == kSevenCell ? "14R" : "18R"},
                 {centreRib, centreRib}};
    for (const auto &p : pairs)
        EXPECT_EQ(NameOfRow(MirrorRow(view, Row(p.a))), p.b) << p.a;
    EXPECT_EQ(MirrorRow(view, -1), -1);
    EXPECT_EQ(MirrorRow(view, view.PanelCount()), -1);
}

TEST_P(PanelMirror, TheMapFindsEachPanelAroundItsSeedAndNothingOnLinesOrOutside)
{
    RasterSurface surface = MakeClientSurface();
    set.DrawCanopy(surface, GetParam(), kOriginX, kOriginY);
    for (int row = 0; row < view.PanelCount(); ++row) {
        const PanelRecord &p = view.Panel(row);
        EXPECT_EQ(NameOfRow(map.PanelAt(SeedX(p), SeedY(p))), NameOf(p));
    }
    // Every pixel of the drawing: a black one lies in no panel; one in a panel shares that panel's
    // region, which a flood from the seed reaches.
    int inPanels = 0;
    for (int y = kDrawAreaTop; y < kDrawAreaTop + kDrawAreaHeight; ++y)
        for (int x = kDrawAreaLeft; x < kDrawAreaLeft + kDrawAreaWidth; ++x) {
            const int row = map.PanelAt(x, y);
            const COLORREF shown = surface.GetPixel(x, y);
            if (shown == kBlack || shown == kWindowColour || shown == kEdgeLight ||
                shown == kEdgeDarkShadow || shown == kEdgeHighlight || shown == kEdgeShadow) {
                ASSERT_EQ(row, -1) << x << "," << y;
            }
            inPanels += row >= 0 ? 1 : 0;
        }
    EXPECT_GT(inPanels, 20000);
    EXPECT_EQ(map.PanelAt(kOriginX + 411, kOriginY + 170), -1); // the slider's band
    EXPECT_EQ(map.PanelAt(20, 40), -1);
    EXPECT_EQ(map.PanelAt(-5, 50), -1);
    EXPECT_EQ(map.PanelAt(600, 300), -1);

    // Colour each region from the map and compare with what a fill from each seed paints.
    RasterSurface flooded = surface;
    for (int row = 0; row < view.PanelCount(); ++row) {
        flooded.SelectObject(MakeBrush(MakeColour(row + 1, 3, 5)));
        flooded.FloodFill(SeedX(view.Panel(row)), SeedY(view.Panel(row)), kBlack);
    }
    for (int y = kDrawAreaTop; y < kDrawAreaTop + kDrawAreaHeight; ++y)
        for (int x = kDrawAreaLeft; x < kDrawAreaLeft + kDrawAreaWidth; ++x) {
            const int row = map.PanelAt(x, y);
            if (row >= 0) {
                ASSERT_EQ(flooded.GetPixel(x, y), MakeColour(row + 1, 3, 5)) << x << "," << y;
            }
        }
}

TEST_P(PanelMirror, AFillAlsoFillsTheMirrorPanelThroughTheClickRules)
{
    const COLORREF red = MakeColour(215, 0, 24);
    const struct {
        const char *clicked;
        bool matchRibs;
        std::vector<std::string> coloured; // with matchRibs, their cells' ribs too
    } cases[] = {
        {"2T", false, {"2T", "3T"}},
        {"5B", false, {"4B", "5B"}},
        {" 1R", false, {" 1R", GetParam() == kSevenCell ? "15R" : "19R"}},
        {"1S", false, {"1S", "2S"}},
        {"1T", false, {"1T"}},
        {"SL", true, {"SL"}},
        {"2T", true, {"2T", "2B", "3T", "3B"}},
    };
    for (const auto &c : cases) {
        view.ResetColors();
        RasterSurface surface = MakeClientSurface();
        set.DrawCanopy(surface, GetParam(), kOriginX, kOriginY);
        const PanelRecord &p = view.Panel(Row(c.clicked));
        ASSERT_EQ(set.FillAt(surface, GetParam(), SeedX(p), SeedY(p), kOriginX, kOriginY, red), 0);
        set.SyncColors(surface, GetParam(), kOriginX, kOriginY, c.matchRibs);
        const int mirrored = FillMirror(set, surface, GetParam(), map, SeedX(p), SeedY(p), kOriginX, kOriginY,
                                        red, c.matchRibs);
        EXPECT_EQ(mirrored, c.coloured.size() > 1 ? 0 : 1) << c.clicked;
        std::set<int> expected;
        for (const std::string &name : c.coloured) {
            expected.insert(Row(name));
            for (const int link : view.Panel(Row(name)).links)
                if (c.matchRibs && link != 0)
                    expected.insert(view.FindPanel(link));
        }
        for (int row = 0; row < view.PanelCount(); ++row) {
            const PanelRecord &panel = view.Panel(row);
            EXPECT_EQ(surface.GetPixel(SeedX(panel), SeedY(panel)), panel.colour) << panel.name;
            EXPECT_EQ(panel.colour == red, expected.count(row) == 1) << c.clicked << ": " << panel.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, PanelMirror, ::testing::Values(kSevenCell, kNineCell),
                         [](const auto &info) {
                             return info.param == kSevenCell ? "SevenCell" : "NineCell";
                         });

TEST(PanelPlace, NamesGiveTheirPlaces)
{
    const struct {
        const char *name;
        PanelGroup group;
        int number;
    } cases[] = {
        {"1T", PanelGroup::Top, 1},   {"9B", PanelGroup::Bottom, 9},     {" 1R", PanelGroup::Rib, 1},
        {"19R", PanelGroup::Rib, 19}, {"2S", PanelGroup::Stabilizer, 2}, {"SL", PanelGroup::Slider, 0},
        {"3S", PanelGroup::None, 0},  {"0T", PanelGroup::None, 0},       {"T", PanelGroup::None, 0},
        {"1X", PanelGroup::None, 0},  {"", PanelGroup::None, 0},         {"1 R", PanelGroup::None, 0},
    };
    for (const auto &c : cases) {
        const PanelPlace place = PlaceOf(c.name);
        EXPECT_EQ(place.group, c.group) << c.name;
        EXPECT_EQ(place.number, c.number) << c.name;
    }
}

} // namespace
