#include "picture/PictureTexts.h"

#include "designfile/DesignFile.h"
#include "engine/CanopySet.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelLookup.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The panel section as a design file holds it, with LF line ends and without the empty line before it.
std::string FileSection(CanopyKind kind, const CCanopySet &canopies)
{
    std::string file = EncodeDesignFile(kind, OrderDetails{}, canopies);
    for (std::size_t at; (at = file.find("\r\n")) != std::string::npos;)
        file.replace(at, 2, "\n");
    const std::size_t top = file.find("  Top:");
    return file.substr(top, file.size() - top - 1);
}

class PictureTextsTest : public testing::TestWithParam<CanopyKind>
{
protected:
    PaletteSnapshot palette;
    CCanopySet canopies;
};

TEST_P(PictureTextsTest, CarryTheKindLineAndThePanelSectionOfTheFile)
{
    const CanopyKind kind = GetParam();
    CCanopyView &view = *canopies.View(kind);
    SetColourNamed(view, "1T", Fabric("RED"));
    SetColourNamed(view, " 1R", Fabric("NBL"));
    SetColourNamed(view, "SL", MakeColour(120, 60, 200)); // no fabric: written as the first one's code
    // The other kind's colours stay out of the picture of this one.
    SetColourNamed(*canopies.View(1 - kind), "2T", Fabric("YEL"));

    const std::vector<PictureText> texts = DesignPictureTexts(kind, canopies);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].key, "Canopy");
    EXPECT_EQ(texts[0].value, DesignKindLine(kind));
    EXPECT_EQ(texts[1].key, "Panels");
    EXPECT_EQ(texts[1].value, FileSection(kind, canopies));
    EXPECT_TRUE(texts[1].value.starts_with("  Top:\n1T: RED\n2T: WHT\n"));
    EXPECT_NE(texts[1].value.find("\n 1R: NBL\n"), std::string::npos);
    EXPECT_TRUE(texts[1].value.ends_with("  Slider:\nSL: BBY"));
    EXPECT_EQ(texts[1].value.find("YEL"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureTextsTest, testing::Values(kSevenCell, kNineCell));

TEST(PictureTextsKindTest, AnotherKindCarriesNothing)
{
    CCanopySet canopies;
    EXPECT_TRUE(DesignPictureTexts(2, canopies).empty());
    EXPECT_TRUE(DesignPictureTexts(-1, canopies).empty());
}

} // namespace
