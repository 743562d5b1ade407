#include "designfile/DesignFile.h"
#include "engine/CanopySet.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelLookup.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// A seven-cell design as the Windows program saves it: Windows-1251 texts, CR LF line ends, and a
// two-line comment whose break is stored as CR CR LF.
const char *const kSevenCellFixture = TOVRILA_DESIGN_FIXTURES "/seven-cell-cp1251.txt";

std::string FileBytes(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DesignFixture, WindowsFileOpensWithItsTextsAndColours)
{
    PaletteSnapshot palette;
    std::ifstream file(kSevenCellFixture, std::ios::binary);
    ASSERT_TRUE(file.is_open()) << kSevenCellFixture;

    CCanopySet canopies;
    OrderDetails details;
    details.linesIndex = 0;
    details.linksIndex = 0;
    EXPECT_EQ(ReadDesignFile(file, details, canopies), kSevenCell);

    EXPECT_EQ(details.name, "\xCC\xCE\xC9 \xCA\xD3\xCF\xCE\xCB"); // МОЙ КУПОЛ
    EXPECT_EQ(details.size, "190");
    EXPECT_EQ(details.links, "3,5\" links");
    EXPECT_EQ(details.lines, "Dacron 525 ");
    // Мой купол, CR LF, Срочно, к 1 мая
    EXPECT_EQ(details.comment,
              "\xCC\xEE\xE9 \xEA\xF3\xEF\xEE\xEB\r\n\xD1\xF0\xEE\xF7\xED\xEE, \xEA 1 \xEC\xE0\xFF");
    EXPECT_EQ(details.comment.size(), 26u);
    EXPECT_EQ(details.linesIndex, 0);
    EXPECT_EQ(details.linksIndex, 0);

    EXPECT_EQ(ColouredPanels(*canopies.View(kSevenCell)),
              "1T=RED 2T=BLK 3T=BLK 4T=GOL 5T=GOL "
              "1B=RED 2B=BLK 3B=BLK 4B=GOL 5B=GOL "
              " 3R=GOL  4R=GOL  5R=BLK  6R=BLK  7R=RED  8R=RED  9R=RED 10R=BLK 11R=BLK 12R=GOL 13R=GOL "
              "1S=BLK 2S=BLK SL=RED");
    EXPECT_EQ(ColourNamed(*canopies.View(kSevenCell), "SL"), FabricPalette[16].colour);
}

TEST(DesignFixture, SavingTheOpenedDesignGivesTheSameBytes)
{
    PaletteSnapshot palette;
    const std::string original = FileBytes(kSevenCellFixture);
    ASSERT_FALSE(original.empty());
    CCanopySet canopies;
    OrderDetails details;
    ASSERT_EQ(DecodeDesignFile(original, details, canopies), kSevenCell);
    EXPECT_EQ(EncodeDesignFile(kSevenCell, details, canopies), original);
}

} // namespace
