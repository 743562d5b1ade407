#include "picture/PanelLabels.h"

#include "engine/CanopyView.h"
#include "engine/PanelMap.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// A map drawn as text: a digit is that row, anything else no row.
PanelIdMap Drawn(const std::vector<std::string> &lines)
{
    PanelIdMap map;
    map.height = static_cast<int>(lines.size());
    map.width = lines.empty() ? 0 : static_cast<int>(lines.front().size());
    for (const std::string &line : lines)
        for (const char c : line)
            map.rows.push_back(static_cast<std::int8_t>(c >= '0' && c <= '9' ? c - '0' : -1));
    return map;
}

bool Fits(const PanelIdMap &map, const LabelPlace &place, int w, int h)
{
    for (int y = place.y; y < place.y + h; ++y)
        for (int x = place.x; x < place.x + w; ++x)
            if (map.At(x, y) != place.row)
                return false;
    return true;
}

// The plain reference: every place of every row tried pixel by pixel.
std::vector<LabelPlace> ReferencePlaces(const PanelIdMap &map, int w, int h)
{
    int rows = 0;
    for (const std::int8_t r : map.rows)
        rows = std::max(rows, r + 1);
    std::vector<LabelPlace> places;
    for (int row = 0; row < rows; ++row) {
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                if (map.At(x, y) == row) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }
        if (n == 0)
            continue;
        std::optional<LabelPlace> best;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (int y = 0; y + h <= map.height; ++y)
            for (int x = 0; x + w <= map.width; ++x) {
                const LabelPlace place{row, x, y};
                if (!Fits(map, place, w, h))
                    continue;
                const double dx = x + w / 2.0 - sx / n, dy = y + h / 2.0 - sy / n;
                if (dx * dx + dy * dy < bestDistance) {
                    bestDistance = dx * dx + dy * dy;
                    best = place;
                }
            }
        if (best)
            places.push_back(*best);
    }
    return places;
}

void ExpectSame(const std::vector<LabelPlace> &got, const std::vector<LabelPlace> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].row, want[i].row) << i;
        EXPECT_EQ(got[i].x, want[i].x) << "row " << want[i].row;
        EXPECT_EQ(got[i].y, want[i].y) << "row " << want[i].row;
    }
}

struct DrawnCase {
    const char *name;
    std::vector<std::string> map;
    int w;
    int h;
    std::vector<LabelPlace> places;
};

class PanelLabelsDrawn : public ::testing::TestWithParam<DrawnCase>
{
};

TEST_P(PanelLabelsDrawn, PlacesWhereTheBoxLiesOnItsPanel)
{
    const DrawnCase &c = GetParam();
    const PanelIdMap map = Drawn(c.map);
    const std::vector<LabelPlace> got = PlaceLabels(map, c.w, c.h);
    ExpectSame(got, c.places);
    for (const LabelPlace &p : got)
        EXPECT_TRUE(Fits(map, p, c.w, c.h)) << "row " << p.row;
    ExpectSame(got, ReferencePlaces(map, c.w, c.h));
}

INSTANTIATE_TEST_SUITE_P(
    Maps, PanelLabelsDrawn,
    ::testing::Values(
        DrawnCase{"CentredInARectangle",
                  {"........", ".000000.", ".000000.", ".000000.", "........"},
                  2,
                  1,
                  {{0, 3, 2}}},
        DrawnCase{"ExactlyTheBox", {".....", ".000.", ".000.", "....."}, 3, 2, {{0, 1, 1}}},
        DrawnCase{"OnePixelTooNarrow", {".....", ".000.", ".000.", "....."}, 4, 2, {}},
        DrawnCase{"OnePixelTooLow", {".....", ".000.", ".000.", "....."}, 3, 3, {}},
        // The row's centre lies in the notch, on no pixel of the row: the box stays on the row.
        DrawnCase{
            "AroundANotch", {"000000", "000000", "00....", "00....", "00....", "00...."}, 2, 2, {{0, 1, 0}}},
        // A line splits the row: the box never crosses it, though a place across it is nearer the centre;
        // of the two places as near, the first.
        DrawnCase{"NotAcrossALine", {"000.000", "000.000", "000.000"}, 2, 3, {{0, 1, 0}}},
        // A row with a hole where another row lies: each box on its own row, the two apart.
        DrawnCase{"ARowInsideAnother",
                  {"00000000", "00000000", "00111000", "00111000", "00000000"},
                  2,
                  2,
                  {{0, 3, 0}, {1, 2, 2}}},
        DrawnCase{"NoRowHasRoom", {"0101", "1010"}, 2, 1, {}},
        DrawnCase{"RowsWithGaps", {"33..", "33.."}, 2, 2, {{3, 0, 0}}}),
    [](const ::testing::TestParamInfo<DrawnCase> &info) { return std::string(info.param.name); });

TEST(PanelLabels, NothingForAnEmptyMapOrAnEmptyBox)
{
    EXPECT_TRUE(PlaceLabels(PanelIdMap{}, 2, 2).empty());
    const PanelIdMap map = Drawn({"000", "000"});
    EXPECT_TRUE(PlaceLabels(map, 0, 1).empty());
    EXPECT_TRUE(PlaceLabels(map, 1, 0).empty());
    PanelIdMap broken = map;
    broken.rows.pop_back();
    EXPECT_TRUE(PlaceLabels(broken, 1, 1).empty());
}

// The panels of the canopy's drawing as the window draws them, against the plain reference, at box
// sizes from a label that fits most panels to one that fits few.
class PanelLabelsOfTheDrawing : public ::testing::TestWithParam<std::tuple<CanopyKind, int, int>>
{
};

TEST_P(PanelLabelsOfTheDrawing, AgreeWithThePlainReference)
{
    const auto [kind, w, h] = GetParam();
    const CPanelMap panels(kind, 10, 13);
    PanelIdMap map;
    map.width = kDrawAreaWidth;
    map.height = kDrawAreaHeight;
    for (int y = 0; y < kDrawAreaHeight; ++y)
        for (int x = 0; x < kDrawAreaWidth; ++x)
            map.rows.push_back(static_cast<std::int8_t>(panels.PanelAt(kDrawAreaLeft + x, kDrawAreaTop + y)));
    const std::vector<LabelPlace> got = PlaceLabels(map, w, h);
    EXPECT_FALSE(got.empty());
    ExpectSame(got, ReferencePlaces(map, w, h));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PanelLabelsOfTheDrawing,
                         ::testing::Combine(::testing::Values(kSevenCell, kNineCell),
                                            ::testing::Values(12, 24), ::testing::Values(6, 12)));

} // namespace
