/*
 * Checks the Russian text shown for a panel and for a fabric. The expected start of each panel's
 * text is built from its name and PlaceOf, the expected end from its colour, and both canopy kinds
 * run through the same loop. Each panel is left navy by that loop, which the whole-text check
 * after it relies on. The palette test compares FabricDescription with the table's own code and
 * name, and SwatchAt with points in and between the swatches.
 */
#include "window/PanelTexts.h"

#include "canopy/FabricPalette.h"
#include "engine/CanopySet.h"
#include "engine/PanelPlace.h"
#include "support/PanelLookup.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class PanelTexts : public ::testing::TestWithParam<CanopyKind>
{
protected:
    CCanopySet set;
    CCanopyView &view = *set.View(GetParam());

    int Row(std::string_view name) const { return RowNamed(view, name); }
};

TEST_P(PanelTexts, EveryPanelIsDescribedByItsNamePlaceAndFabric)
{
    const COLORREF navy = FabricPalette[15].colour;
    for (int row = 0; row < view.PanelCount(); ++row) {
        const std::string name(NameOf(view.Panel(row)));
        const PanelPlace place = PlaceOf(name);
        const std::string n = std::to_string(place.number);
        std::string where;
        switch (place.group) {
        case PanelGroup::Top:
            where = "верхняя панель, секция " + n;
            break;
        case PanelGroup::Bottom:
            where = "нижняя панель, секция " + n;
            break;
        // PlaceOf's number is the rib's own, so the expected start breaks off before the cell
        // number; the whole text of one rib is compared after the loop.
        case PanelGroup::Rib:
            where = "нервюра " + n + ", секция ";
            break;
        case PanelGroup::Stabilizer:
            where = place.number == 1 ? "левый стабилизатор" : "правый стабилизатор";
            break;
        case PanelGroup::Slider:
            where = "слайдер";
            break;
        case PanelGroup::None:
            // FAIL returns from the test, so an unfilled place text is never compared.
            FAIL() << name << " has no place";
        }
        // A search from the back limited to position 0 can match only at the start, so a result of
        // 0 means the text begins with this prefix.
        EXPECT_EQ(PanelDescription(view, row).rfind(name + " — " + where, 0), 0u)
            << PanelDescription(view, row);
        EXPECT_TRUE(PanelDescription(view, row).ends_with(": WHT, белый")) << PanelDescription(view, row);
        view.SetPanelColour(row, navy);
        EXPECT_TRUE(PanelDescription(view, row).ends_with(": NBL, темно синий"))
            << PanelDescription(view, row);
    }
    // A rib names the cell it belongs to; a colour no fabric matches is named as row 0.
    EXPECT_EQ(PanelDescription(view, Row(" 1R")), " 1R — нервюра 1, секция " +
                                                      std::string(GetParam() == kSevenCell ? "6" : "8") +
                                                      ": NBL, темно синий");
    view.SetPanelColour(Row("3T"), kBlack);
    EXPECT_EQ(PanelDescription(view, Row("3T")), "3T — верхняя панель, секция 3: BBY, темно фиолетовый *");
    // An index outside the table gives an empty text rather than a failure.
    EXPECT_EQ(PanelDescription(view, -1), "");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, PanelTexts, ::testing::Values(kSevenCell, kNineCell),
                         [](const auto &info) {
                             return info.param == kSevenCell ? "SevenCell" : "NineCell";
                         });

TEST(Swatches, EachSamplePointLiesInItsOwnSwatchAndTheGroundInNone)
{
    for (int row = 0; row < kPaletteRows; ++row) {
        // SwatchAt counts from the palette's corner, so the offsets are taken off the sample point
        // first.
        EXPECT_EQ(SwatchAt(FabricPalette[row].sampleX - 10, FabricPalette[row].sampleY - 255), row);
        EXPECT_EQ(FabricDescription(row),
                  std::string(FabricPalette[row].code) + ", " + FabricPalette[row].russianName);
    }
    // The lower row's last swatch, 19, still holds (282, 56); one pixel further, x = 283 or y = 57
    // is already ground.
    const struct {
        int x, y, row;
    } cases[] = {{2, 3, 0},     {28, 28, 0},   {29, 10, -1},  {30, 10, -1}, {31, 31, 11}, {282, 56, 19},
                 {283, 40, -1}, {100, 29, -1}, {100, 57, -1}, {1, 10, -1},  {100, 2, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(SwatchAt(c.x, c.y), c.row) << c.x << "," << c.y;
}

} // namespace
