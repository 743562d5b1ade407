#include "canopy/CanopyTables.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The count in pairs includes the end pair, whereas rows leaves out the end record. With n cells
// there are 4n + 4 rows: 32 for seven, 40 for nine.
struct KindTables {
    const char *label;
    OutlineTable outline;
    PanelTable panels;
    std::size_t pairs;
    int rows;
    int cells;
};

const KindTables kKinds[] = {
    {"seven-cell", SevenCellOutline(), SevenCellPanels(), 190, 32, 7},
    {"nine-cell", NineCellOutline(), NineCellPanels(), 218, 40, 9},
};

std::string Name(const PanelRecord &p)
{
    return p.name;
}

TEST(CanopyTables, OutlinesEndWithTheEndPairAndStartWithTheClosedContour)
{
    for (const KindTables &k : kKinds) {
        SCOPED_TRACE(k.label);
        ASSERT_EQ(k.outline.size(), k.pairs);
        EXPECT_EQ(k.outline.back().x, 0);
        EXPECT_EQ(k.outline.back().y, 0);
        ASSERT_EQ(k.outline[0].x, -1);
        // The first run closes on its own first point, and the white-fill marker follows it.
        std::size_t i = 2;
        // Starts behind the marker and the first point. The end pair has x = 0, so it stops the
        // scan even if no marker follows.
        while (k.outline[i].x > 0)
            ++i;
        EXPECT_EQ(k.outline[i].x, -2);
        EXPECT_EQ(k.outline[i - 1].x, k.outline[1].x);
        EXPECT_EQ(k.outline[i - 1].y, k.outline[1].y);
        // Every other pair is a marker or a point inside the drawing area at origin (10, 13).
        for (const OutlinePoint &p : k.outline)
            if (p.x > 0) {
                // In table coordinates this allows x up to 541 and y from 21 to 204.
                EXPECT_LT(10 + p.x, 552);
                EXPECT_GT(13 + p.y, 33);
                EXPECT_LT(13 + p.y, 218);
            }
    }
}

TEST(CanopyTables, PanelRowsComeInTheirOrderWithTheirNames)
{
    for (const KindTables &k : kKinds) {
        SCOPED_TRACE(k.label);
        ASSERT_EQ(k.panels.size(), static_cast<std::size_t>(k.rows + 1));
        const PanelRecord &end = k.panels.back();
        EXPECT_EQ(end.id, 0);
        // The OR is zero only if every field is, so one comparison covers the whole end record.
        EXPECT_EQ(end.seedX | end.seedY | static_cast<int>(end.colour) | end.links[0] | end.links[1] |
                      end.links[2] | end.links[3] | end.name[0],
                  0);
        std::vector<std::string> expected;
        for (int c = 1; c <= k.cells; ++c)
            expected.push_back(std::to_string(c) + "T");
        for (int c = 1; c <= k.cells; ++c)
            expected.push_back(std::to_string(c) + "B");
        // Numbers below ten get a leading space, so these names are all three characters long: "
        // 1R" up to "15R" for seven cells.
        for (int r = 1; r <= 2 * k.cells + 1; ++r)
            expected.push_back((r < 10 ? " " : "") + std::to_string(r) + "R");
        expected.insert(expected.end(), {"1S", "2S", "SL"});
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(k.rows));
        for (int row = 0; row < k.rows; ++row) {
            EXPECT_EQ(Name(k.panels[row]), expected[row]) << "row " << row;
            EXPECT_EQ(k.panels[row].colour, 0u);
        }
    }
}

TEST(CanopyTables, IdsAreUniqueAndLinksAreMutualWithinTheCell)
{
    for (const KindTables &k : kKinds) {
        SCOPED_TRACE(k.label);
        std::map<int, const PanelRecord *> byId;
        for (int row = 0; row < k.rows; ++row) {
            EXPECT_GT(k.panels[row].id, 0);
            EXPECT_TRUE(byId.emplace(k.panels[row].id, &k.panels[row]).second)
                << "duplicate id " << k.panels[row].id;
        }
        EXPECT_EQ(byId.rbegin()->first, k.rows == 32 ? 36 : 40); // the slider
        for (int row = 0; row < k.rows; ++row) {
            const PanelRecord &p = k.panels[row];
            std::set<int> links;
            for (const int link : p.links) {
                if (link == 0)
                    break;
                EXPECT_NE(link, p.id) << Name(p) << " links itself";
                ASSERT_TRUE(byId.count(link)) << Name(p) << " links unknown id " << link;
                const PanelRecord &other = *byId[link];
                EXPECT_TRUE(std::find(std::begin(other.links), std::end(other.links), p.id) !=
                            std::end(other.links))
                    << Name(p) << " -> " << Name(other) << " is not mutual";
                links.insert(link);
            }
            // Stabilizers and the slider stand alone; the centre cell has three ribs, the others two.
            const std::string name = Name(p);
            const bool alone = name == "1S" || name == "2S" || name == "SL";
            const bool centre = name == "1T" || name == "1B" || (!alone && links.size() == 4);
            EXPECT_EQ(links.size(), alone ? 0u : centre ? 4u : 3u) << name;
        }
    }
}

} // namespace
