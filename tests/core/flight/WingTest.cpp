#include "FlightFixture.h"
#include "engine/CanopySet.h"
#include "engine/PanelMirror.h"
#include "engine/PanelPlace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

class WingFromTables : public ::testing::TestWithParam<CanopyKind>
{
protected:
    const Wing wing = BuildWing(GetParam());
    const std::vector<PanelRecord> rows = TableOf(GetParam());
};

TEST_P(WingFromTables, EveryPanelHasASurfaceAndEverySurfaceIsAPanel)
{
    const std::vector<double> areas = PanelAreas(wing);
    ASSERT_EQ(areas.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_GT(areas[r], 0.01) << rows[r].name << " has no surface";
    for (const WingTriangle &t : wing.triangles) {
        ASSERT_GE(t.row, 0);
        ASSERT_LT(static_cast<std::size_t>(t.row), rows.size());
    }
    EXPECT_EQ(wing.cells, GetParam() == kSevenCell ? 7 : 9);
    EXPECT_EQ(wing.ribs, 2 * wing.cells + 1);
}

TEST_P(WingFromTables, PlanformAndSectionHaveTheirProportions)
{
    EXPECT_NEAR(wing.span / wing.chord, GetParam() == kSevenCell ? 2.3 : 2.8, 0.05);
    // The tips hang below the centre: the arch the drawing shows.
    const Vec3 centre = CentreOf(wing, RowOf(GetParam(), "1T"));
    const Vec3 tip = CentreOf(wing, RowOf(GetParam(), " 1R"));
    EXPECT_LT(tip.y, centre.y - 0.1f * wing.span);
    // The centre rib's section: about 16 % of the chord thick, nose at -z.
    const int centreRib = RowOf(GetParam(), GetParam() == kSevenCell ? " 8R" : "10R");
    EXPECT_NEAR(CentreOf(wing, centreRib).x, 0, 1e-4);
    std::vector<Vec3> section;
    for (const WingTriangle &t : wing.triangles)
        if (t.row == centreRib)
            for (const int c : t.corner)
                section.push_back(wing.points[c]);
    const auto byZ = [](Vec3 a, Vec3 b) { return a.z < b.z; };
    const Vec3 nose = *std::min_element(section.begin(), section.end(), byZ);
    const Vec3 tail = *std::max_element(section.begin(), section.end(), byZ);
    const Vec3 along = Normalized(tail - nose), across{0, along.z, -along.y};
    float above = 0, below = 0;
    for (const Vec3 p : section) {
        above = std::max(above, Dot(p - nose, across));
        below = std::min(below, Dot(p - nose, across));
    }
    EXPECT_NEAR(Length(tail - nose), wing.chord, 0.01f * wing.chord);
    EXPECT_NEAR((above - below) / wing.chord, 0.16, 0.01);
    // The nose is the front (-z) and the wing flies a little nose down.
    EXPECT_LT(nose.y, tail.y);
}

// The drawing is seen from the front: what lies further left in it lies further to the pilot's right,
// which is +x here.
TEST_P(WingFromTables, PanelsLieAcrossTheSpanAsTheDrawingPlacesThem)
{
    std::map<PanelGroup, std::vector<int>> groups;
    for (std::size_t r = 0; r < rows.size(); ++r)
        groups[PlaceOf(NameOf(rows[r])).group].push_back(static_cast<int>(r));
    for (const PanelGroup group :
         {PanelGroup::Top, PanelGroup::Bottom, PanelGroup::Rib, PanelGroup::Stabilizer}) {
        std::vector<int> bySeed = groups[group];
        ASSERT_GE(bySeed.size(), 2u);
        std::sort(bySeed.begin(), bySeed.end(), [&](int a, int b) { return rows[a].seedX < rows[b].seedX; });
        for (std::size_t k = 0; k + 1 < bySeed.size(); ++k)
            EXPECT_GT(CentreOf(wing, bySeed[k]).x, CentreOf(wing, bySeed[k + 1]).x + 0.05f)
                << rows[bySeed[k]].name << " is not to the pilot's right of " << rows[bySeed[k + 1]].name;
    }
    EXPECT_NEAR(CentreOf(wing, RowOf(GetParam(), "1T")).x, 0, 1e-3);
    EXPECT_NEAR(CentreOf(wing, RowOf(GetParam(), "SL")).x, 0, 1e-3);
    EXPECT_GT(CentreOf(wing, RowOf(GetParam(), "2T")).x, 0.1f);
    EXPECT_LT(CentreOf(wing, RowOf(GetParam(), "3B")).x, -0.1f);
    // 1S hangs under rib 1 at the pilot's right tip, below the bottom skin.
    const Vec3 stabilizer = CentreOf(wing, RowOf(GetParam(), "1S"));
    const Vec3 rib = CentreOf(wing, RowOf(GetParam(), " 1R"));
    EXPECT_NEAR(stabilizer.x, rib.x, 0.2f);
    EXPECT_LT(stabilizer.y, rib.y);
    // The slider is on the lines, well below the wing.
    EXPECT_LT(CentreOf(wing, RowOf(GetParam(), "SL")).y, -0.5f * wing.lineLength);
}

// A panel's surface reflected in x = 0 is the surface of the panel the drawing pairs it with.
TEST_P(WingFromTables, MirrorPairsOfTheDrawingAreMirrorSurfaces)
{
    CCanopySet set;
    const CCanopyView &view = *set.View(GetParam());
    const std::vector<double> areas = PanelAreas(wing);
    int pairs = 0;
    for (int row = 0; row < view.PanelCount(); ++row) {
        const int mirror = MirrorRow(view, row);
        ASSERT_GE(mirror, 0) << view.Panel(row).name;
        EXPECT_NEAR(areas[row], areas[mirror], 1e-4 * areas[row]) << view.Panel(row).name;
        // Every corner of the one has its reflection among the corners of the other.
        std::vector<Vec3> corners, reflected;
        for (const WingTriangle &t : wing.triangles) {
            for (const int c : t.corner) {
                if (t.row == row)
                    corners.push_back(wing.points[c]);
                if (t.row == mirror)
                    reflected.push_back({-wing.points[c].x, wing.points[c].y, wing.points[c].z});
            }
        }
        ASSERT_EQ(corners.size(), reflected.size()) << view.Panel(row).name;
        float worst = 0;
        for (const Vec3 p : corners) {
            float nearest = 1e9f;
            for (const Vec3 q : reflected)
                nearest = std::min(nearest, Dot(p - q, p - q));
            worst = std::max(worst, nearest);
        }
        EXPECT_LT(std::sqrt(worst), 1e-3f) << view.Panel(row).name << " and " << view.Panel(mirror).name;
        pairs += mirror != row;
    }
    // 1T, 1B, the centre rib and the slider are their own mirrors.
    EXPECT_EQ(pairs, view.PanelCount() - 4);
}

TEST_P(WingFromTables, LinesRunFromTheBottomSkinToFourRisers)
{
    std::map<std::tuple<float, float, float>, int> ends;
    float lowest = 1e9f;
    for (const WingCord &c : wing.cords) {
        lowest = std::min({lowest, wing.points[c.from].y, wing.points[c.to].y});
        if (c.width > 0.01f) {
            const Vec3 top = wing.points[c.from];
            ends[{top.x, top.y, top.z}]++;
        }
    }
    EXPECT_EQ(ends.size(), 4u);
    EXPECT_LT(lowest, -wing.lineLength);
}

TEST(WingOfNoKind, HasNothing)
{
    EXPECT_TRUE(BuildWing(2).triangles.empty());
    EXPECT_TRUE(BuildWing(-1).points.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, WingFromTables, ::testing::Values(kSevenCell, kNineCell));

} // namespace
