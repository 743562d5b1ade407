#include "designfile/DesignFile.h"
#include "engine/CanopySet.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelLookup.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class DesignWriterTest : public ::testing::Test
{
protected:
    PaletteSnapshot palette;
    CCanopySet canopies;
};

TEST_F(DesignWriterTest, SevenCellFileHasExactBytes)
{
    CCanopyView &view = *canopies.View(kSevenCell);
    for (const char *name : {"1T", "1B"})
        SetColourNamed(view, name, Fabric("RED"));
    for (const char *name : {"2T", "3T"})
        SetColourNamed(view, name, Fabric("YEL"));
    for (const char *name : {"4T", "5T"})
        SetColourNamed(view, name, Fabric("NBL"));
    for (const char *name : {"6T", "7T"})
        SetColourNamed(view, name, Fabric("KGR"));
    for (const char *name : {"1S", "2S"})
        SetColourNamed(view, name, Fabric("SIL"));
    SetColourNamed(view, " 1R", Fabric("GOL"));
    SetColourNamed(view, "11R", Fabric("ORN"));
    SetColourNamed(view, "15R", MakeColour(0, 0, 0)); // 16 away from the black fabric: no match
    SetColourNamed(view, "SL", Fabric("BLK"));

    OrderDetails details;
    details.name = "TOVRILA 7 ";
    details.size = "190";
    details.links = "Softlink";
    details.lines = "Dacron 525 ";
    details.comment = "ab\r\ncd";
    details.linesIndex = 0;
    details.linksIndex = 3;

    const std::string expected = "7-cell canopy\r\n"
                                 "Name: TOVRILA 7 \r\n"
                                 "Size: 190\r\n"
                                 "Links: Softlink\r\n"
                                 "Lines: Dacron 525 \r\n"
                                 "Comment: 6\r\n"
                                 "ab\r\r\ncd\r\n"
                                 "\r\n"
                                 "  Top:\r\n"
                                 "1T: RED\r\n"
                                 "2T: YEL\r\n"
                                 "3T: YEL\r\n"
                                 "4T: NBL\r\n"
                                 "5T: NBL\r\n"
                                 "6T: KGR\r\n"
                                 "7T: KGR\r\n"
                                 "\r\n"
                                 "  Bottom:\r\n"
                                 "1B: RED\r\n"
                                 "2B: WHT\r\n"
                                 "3B: WHT\r\n"
                                 "4B: WHT\r\n"
                                 "5B: WHT\r\n"
                                 "6B: WHT\r\n"
                                 "7B: WHT\r\n"
                                 "\r\n"
                                 "  Ribs:\r\n"
                                 " 1R: GOL\r\n"
                                 " 2R: WHT\r\n"
                                 " 3R: WHT\r\n"
                                 " 4R: WHT\r\n"
                                 " 5R: WHT\r\n"
                                 " 6R: WHT\r\n"
                                 " 7R: WHT\r\n"
                                 " 8R: WHT\r\n"
                                 " 9R: WHT\r\n"
                                 "10R: WHT\r\n"
                                 "11R: ORN\r\n"
                                 "12R: WHT\r\n"
                                 "13R: WHT\r\n"
                                 "14R: WHT\r\n"
                                 "15R: BBY\r\n"
                                 "\r\n"
                                 "  Stabilizers:\r\n"
                                 "1S: SIL\r\n"
                                 "2S: SIL\r\n"
                                 "\r\n"
                                 "  Slider:\r\n"
                                 "SL: BLK\r\n";
    EXPECT_EQ(EncodeDesignFile(kSevenCell, details, canopies), expected);
}

TEST_F(DesignWriterTest, NineCellFileHasExactBytes)
{
    // Row r takes fabric r mod 20, so every code shows up and the section's order is visible.
    CCanopyView &view = *canopies.View(kNineCell);
    for (int row = 0; row < view.PanelCount(); ++row)
        view.SetPanelColour(row, FabricPalette[row % kPaletteRows].colour);

    OrderDetails details;
    details.name = "TOVRILA 9";
    details.size = "150";
    details.links = "3,5\" links";
    details.lines = "Microline 825 ";

    const std::string expected = "9-cell canopy\r\n"
                                 "Name: TOVRILA 9\r\n"
                                 "Size: 150\r\n"
                                 "Links: 3,5\" links\r\n"
                                 "Lines: Microline 825 \r\n"
                                 "Comment: 0\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "  Top:\r\n"
                                 "1T: BBY\r\n"
                                 "2T: MAG\r\n"
                                 "3T: NEP\r\n"
                                 "4T: WAT\r\n"
                                 "5T: TGR\r\n"
                                 "6T: LEM\r\n"
                                 "7T: YEL\r\n"
                                 "8T: GOL\r\n"
                                 "9T: LGR\r\n"
                                 "\r\n"
                                 "  Bottom:\r\n"
                                 "1B: KGR\r\n"
                                 "2B: JAD\r\n"
                                 "3B: WHT\r\n"
                                 "4B: LBL\r\n"
                                 "5B: TUR\r\n"
                                 "6B: RBL\r\n"
                                 "7B: NBL\r\n"
                                 "8B: RED\r\n"
                                 "9B: SIL\r\n"
                                 "\r\n"
                                 "  Ribs:\r\n"
                                 " 1R: BLK\r\n"
                                 " 2R: ORN\r\n"
                                 " 3R: BBY\r\n"
                                 " 4R: MAG\r\n"
                                 " 5R: NEP\r\n"
                                 " 6R: WAT\r\n"
                                 " 7R: TGR\r\n"
                                 " 8R: LEM\r\n"
                                 " 9R: YEL\r\n"
                                 "10R: GOL\r\n"
                                 "11R: LGR\r\n"
                                 "12R: KGR\r\n"
                                 "13R: JAD\r\n"
                                 "14R: WHT\r\n"
                                 "15R: LBL\r\n"
                                 "16R: TUR\r\n"
                                 "17R: RBL\r\n"
                                 "18R: NBL\r\n"
                                 "19R: RED\r\n"
                                 "\r\n"
                                 "  Stabilizers:\r\n"
                                 "1S: SIL\r\n"
                                 "2S: BLK\r\n"
                                 "\r\n"
                                 "  Slider:\r\n"
                                 "SL: ORN\r\n";
    EXPECT_EQ(EncodeDesignFile(kNineCell, details, canopies), expected);
}

TEST_F(DesignWriterTest, OnlyTheNamedKindIsWritten)
{
    SetColourNamed(*canopies.View(kNineCell), "8T", Fabric("RED"));
    const std::string seven = EncodeDesignFile(kSevenCell, OrderDetails{}, canopies);
    EXPECT_EQ(seven.find("8T"), std::string::npos);
    EXPECT_EQ(seven.find("RED"), std::string::npos);
}

TEST_F(DesignWriterTest, PanelSectionWritesLfOnlyAndBbyForUnmatchedColours)
{
    // The view writes plain '\n'; the file writer is what turns them into CR LF.
    CCanopyView &view = *canopies.View(kSevenCell);
    for (int row = 0; row < view.PanelCount(); ++row)
        view.SetPanelColour(row, MakeColour(128, 128, 128)); // no fabric is grey
    std::ostringstream out;
    EXPECT_EQ(canopies.WriteColors(kSevenCell, out), 0);
    const std::string section = out.str();
    EXPECT_EQ(section.find('\r'), std::string::npos);
    EXPECT_EQ(section.substr(0, 12), "\n  Top:\n1T: ");
    EXPECT_EQ(section.substr(section.size() - 9), "\nSL: BBY\n");
    // 5 headers, each after an empty line, and 32 rows.
    EXPECT_EQ(std::count(section.begin(), section.end(), '\n'), 42);
    std::size_t unmatched = 0;
    for (std::size_t at = section.find(": BBY\n"); at != std::string::npos;
         at = section.find(": BBY\n", at + 1))
        ++unmatched;
    EXPECT_EQ(unmatched, 32u);
}

TEST_F(DesignWriterTest, NineCellSectionHasFiftyLines)
{
    std::ostringstream out;
    EXPECT_EQ(canopies.WriteColors(kNineCell, out), 0);
    const std::string section = out.str();
    EXPECT_EQ(std::count(section.begin(), section.end(), '\n'), 50);
}

TEST_F(DesignWriterTest, OtherKindsWriteNothing)
{
    for (CanopyKind kind : {-1, 2, 7}) {
        std::ostringstream section;
        EXPECT_EQ(canopies.WriteColors(kind, section), 1) << kind;
        EXPECT_TRUE(section.str().empty()) << kind;

        std::ostringstream file(std::ios::binary);
        WriteDesignFile(file, kind, OrderDetails{}, canopies);
        EXPECT_TRUE(file.fail()) << kind;
        EXPECT_TRUE(file.str().empty()) << kind;
    }
}

// A sink that takes nothing, as a full disk would.
class RefusingSink : public std::streambuf
{
};

TEST_F(DesignWriterTest, RefusedBytesLeaveTheStreamBad)
{
    RefusingSink sink;
    std::ostream out(&sink);
    WriteDesignFile(out, kSevenCell, OrderDetails{}, canopies);
    EXPECT_TRUE(out.bad());
}

} // namespace
