#include "model/PanelDescription.h"

#include "canopy/FabricPalette.h"
#include "engine/CanopySet.h"
#include "engine/PanelPlace.h"
#include "support/PanelLookup.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class PanelDescriptions : public ::testing::TestWithParam<CanopyKind>
{
protected:
    CCanopySet set;
    CCanopyView &view = *set.View(GetParam());

    int Row(std::string_view name) const { return RowNamed(view, name); }
};

TEST_P(PanelDescriptions, EveryPanelIsDescribedByItsNamePlaceAndFabric)
{
    const COLORREF navy = FabricPalette[15].colour;
    for (int row = 0; row < view.PanelCount(); ++row) {
        const std::string name(NameOf(view.Panel(row)));
        const PanelPlace place = PlaceOf(name);
        ASSERT_NE(place.group, PanelGroup::None) << name << " has no place";
        const std::optional<PanelDescription> white = DescribePanel(view, row);
        ASSERT_TRUE(white) << name;
        EXPECT_EQ(white->name, name);
        EXPECT_EQ(white->place.group, place.group) << name;
        EXPECT_EQ(white->place.number, place.number) << name;
        // Every rib lies in a cell; no other panel names one.
        if (place.group == PanelGroup::Rib)
            EXPECT_GT(white->cell, 0) << name;
        else
            EXPECT_EQ(white->cell, 0) << name;
        EXPECT_EQ(white->fabricRow, 11) << name;
        view.SetPanelColour(row, navy);
        EXPECT_EQ(DescribePanel(view, row)->fabricRow, 15) << name;
    }
    // A rib names the cell it belongs to; a colour no fabric matches is named as row 0.
    EXPECT_EQ(DescribePanel(view, Row(" 1R"))->cell, GetParam() == kSevenCell ? 6 : 8);
    EXPECT_EQ(DescribePanel(view, Row(" 1R"))->place.number, 1);
    view.SetPanelColour(Row("3T"), kBlack);
    EXPECT_EQ(DescribePanel(view, Row("3T"))->fabricRow, 0);
    EXPECT_FALSE(DescribePanel(view, -1));
    EXPECT_FALSE(DescribePanel(view, view.PanelCount()));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, PanelDescriptions, ::testing::Values(kSevenCell, kNineCell),
                         [](const auto &info) {
                             return info.param == kSevenCell ? "SevenCell" : "NineCell";
                         });

TEST(Swatches, EachSamplePointLiesInItsOwnSwatchAndTheGroundInNone)
{
    for (int row = 0; row < kPaletteRows; ++row) {
        EXPECT_EQ(SwatchAt(FabricPalette[row].sampleX - 10, FabricPalette[row].sampleY - 255), row);
        EXPECT_EQ(FabricRowOf(FabricPalette[row].colour), row);
    }
    EXPECT_EQ(FabricRowOf(kBlack), 0);
    const struct {
        int x, y, row;
    } cases[] = {{2, 3, 0},     {28, 28, 0},   {29, 10, -1},  {30, 10, -1}, {31, 31, 11}, {282, 56, 19},
                 {283, 40, -1}, {100, 29, -1}, {100, 57, -1}, {1, 10, -1},  {100, 2, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(SwatchAt(c.x, c.y), c.row) << c.x << "," << c.y;
}

} // namespace
