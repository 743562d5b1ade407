#include "designfile/DesignFile.h"
#include "engine/CanopySet.h"
#include "support/OrderDetailsPrint.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelLookup.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each line followed by CR LF, as on disk.
std::string Lines(std::initializer_list<std::string_view> lines)
{
    std::string out;
    for (std::string_view line : lines)
        out.append(line).append("\r\n");
    return out;
}

std::string Lines(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &line : lines)
        out.append(line).append("\r\n");
    return out;
}

// Header lines 1 to 6 with an empty comment (its empty line 7 included).
std::string Header(CanopyKind kind)
{
    return Lines({kind == kSevenCell ? "7-cell canopy" : "9-cell canopy", "Name: N", "Size: S", "Links: K",
                  "Lines: L", "Comment: 0", ""});
}

// What a design shown before the file was opened holds; fields the file does not set keep these.
OrderDetails OldDetails()
{
    OrderDetails details;
    details.name = "old name";
    details.size = "old size";
    details.lines = "old lines";
    details.links = "old links";
    details.comment = "old comment";
    details.linesIndex = 2;
    details.linksIndex = 1;
    return details;
}

class DesignReaderTest : public ::testing::Test
{
protected:
    // Gives both views colours and a clean picture, so a test sees what a read resets and marks dirty.
    void PaintBoth()
    {
        SetColourNamed(*canopies.View(kSevenCell), "2T", Fabric("YEL"));
        SetColourNamed(*canopies.View(kNineCell), "8T", Fabric("MAG"));
        RasterSurface window(677, 345);
        canopies.DrawCanopy(window, kSevenCell, 10, 13);
        canopies.DrawCanopy(window, kNineCell, 10, 13);
        ASSERT_FALSE(canopies.View(kSevenCell)->IsDirty());
        ASSERT_FALSE(canopies.View(kNineCell)->IsDirty());
    }

    CanopyKind Read(const std::string &bytes) { return DecodeDesignFile(bytes, details, canopies); }

    PaletteSnapshot palette;
    CCanopySet canopies;
    OrderDetails details = OldDetails();
};

struct PanelCase {
    const char *what;
    CanopyKind kind;
    std::vector<std::string> lines;
    const char *expected; // coloured panels in table order
};

TEST_F(DesignReaderTest, PanelLinesAreMatchedByNameAndCode)
{
    const PanelCase cases[] = {
        {"rib 11 is not rib 1", kSevenCell, {"11R: RED"}, "11R=RED"},
        {"rib 1 with its space", kSevenCell, {" 1R: GOL"}, " 1R=GOL"},
        {"rib 1 without its space names nothing", kSevenCell, {"1R: GOL"}, ""},
        {"two names: the first in the table wins", kSevenCell, {"2T 1B: RED"}, "2T=RED"},
        {"two names: table order, not line order", kSevenCell, {"1B or 1T: YEL"}, "1T=YEL"},
        {"two codes: the first in the palette wins", kSevenCell, {"1T: RED NBL"}, "1T=NBL"},
        {"the same panel twice: the later line wins", kSevenCell, {"1T: RED", "1T: YEL"}, "1T=YEL"},
        {"any order, headers and blanks skipped",
         kSevenCell,
         {"SL: BLK", "  Ribs:", "", "1T: RED"},
         "1T=RED SL=BLK"},
        {"names the seven-cell kind lacks", kSevenCell, {"8T: RED", "9B: YEL", "19R: GOL"}, ""},
        {"no code leaves the panel white", kSevenCell, {"1T: XYZ", "2T: red"}, ""},
        {"names are case sensitive", kSevenCell, {"sl: BLK"}, ""},
        {"the code may stand anywhere",
         kSevenCell,
         {"SL:BLK", "RED is the colour of 3T", "4T: REDDISH"},
         "3T=RED 4T=RED SL=BLK"},
        {"nine-cell ribs 9 and 19", kNineCell, {"19R: RED", " 9R: YEL"}, " 9R=YEL 19R=RED"},
        {"nine-cell outer cell", kNineCell, {"8T: GOL", "9B: KGR"}, "8T=GOL 9B=KGR"},
    };
    for (const PanelCase &c : cases) {
        SCOPED_TRACE(c.what);
        CCanopySet set;
        OrderDetails read;
        EXPECT_EQ(DecodeDesignFile(Header(c.kind) + Lines(c.lines), read, set), c.kind);
        EXPECT_EQ(ColouredPanels(*set.View(c.kind)), c.expected);
    }
}

TEST_F(DesignReaderTest, OpeningOneKindResetsItAndLeavesTheOther)
{
    PaintBoth();
    EXPECT_EQ(Read(Header(kNineCell) + Lines({"1T: RED"})), kNineCell);
    EXPECT_EQ(ColouredPanels(*canopies.View(kNineCell)), "1T=RED");
    EXPECT_TRUE(canopies.View(kNineCell)->IsDirty());
    EXPECT_EQ(ColouredPanels(*canopies.View(kSevenCell)), "2T=YEL");
    EXPECT_FALSE(canopies.View(kSevenCell)->IsDirty());
}

TEST_F(DesignReaderTest, FirstLineChoosesTheKind)
{
    const struct {
        std::string firstLine;
        CanopyKind kind;
    } cases[] = {
        {"7-cell canopy", kSevenCell},
        {"9-cell canopy", kNineCell},
        {"a 9-cell or a 7-cell canopy", kSevenCell},
        {"x9-cellx", kNineCell},
        {"7-cell canopy\r", kSevenCell},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.firstLine);
        CCanopySet set;
        OrderDetails read;
        EXPECT_EQ(DecodeDesignFile(Lines({c.firstLine, "Name: X"}), read, set), c.kind);
        EXPECT_EQ(read.name, "X");
    }
}

TEST_F(DesignReaderTest, FileThatNamesNoKindChangesNothing)
{
    const std::string rest =
        Lines({"Name: new", "Size: 1", "Links: 2", "Lines: 3", "Comment: 1", "x", "1T: RED"});
    const std::string cases[] = {
        "",
        "\r\n" + rest,
        Lines({"Tovrila design"}) + rest,
        Lines({"8-cell canopy"}) + rest,
        Lines({"7-Cell canopy"}) + rest,
        Lines({"9 cell canopy"}) + rest,
        // The kind beyond the 254 characters that a line read keeps.
        Lines({std::string(254, ' ') + "7-cell canopy"}) + rest,
        "Name: new",
    };
    for (const std::string &bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        PaintBoth();
        EXPECT_EQ(Read(bytes), -1);
        EXPECT_EQ(details, OldDetails());
        EXPECT_EQ(ColouredPanels(*canopies.View(kSevenCell)), "2T=YEL");
        EXPECT_EQ(ColouredPanels(*canopies.View(kNineCell)), "8T=MAG");
        EXPECT_FALSE(canopies.View(kSevenCell)->IsDirty());
        EXPECT_FALSE(canopies.View(kNineCell)->IsDirty());
    }
}

TEST_F(DesignReaderTest, ValuesComeFromFixedPositionsWhereverThePrefixStands)
{
    const struct {
        std::string line;
        std::string name;
    } cases[] = {
        {"Name: abc", "abc"},
        {"Name: trailing  ", "trailing  "},
        {"Name:abc", "bc"},
        {"xxName: abc", ": abc"},
        {"Name:", ""},
        {"Name: ", ""},
        {"Nam: abc", "old name"},
        {"name: abc", "old name"},
        {"Name: a\rb", "a\rb"}, // a lone CR stays
        {"Name: ab\r", "ab\r"}, // on disk "ab" CR CR LF
        {"Name: \xCC\xEE\xE9", "\xCC\xEE\xE9"},
        {"Name: " + std::string(248, 'n'), std::string(248, 'n')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        details = OldDetails();
        EXPECT_EQ(Read(Lines({"7-cell canopy", c.line, "Size: S"})), kSevenCell);
        EXPECT_EQ(details.name, c.name);
        EXPECT_EQ(details.size, "S");
    }
}

TEST_F(DesignReaderTest, EachValueLineIsTestedForItsOwnPrefixOnly)
{
    EXPECT_EQ(Read(Lines({"7-cell canopy", "Size: 1", "Name: 2", "Lines: 3", "Links: 4", "Count: 0", ""})),
              kSevenCell);
    EXPECT_EQ(details, OldDetails());
}

TEST_F(DesignReaderTest, MissingSizeLineShiftsTheFields)
{
    EXPECT_EQ(Read(Lines({"7-cell canopy", "Name: N", "Links: K", "Lines: L", "Comment: 2", "ab", "",
                          "  Top:", "1T: RED"})),
              kSevenCell);
    OrderDetails expected = OldDetails();
    expected.name = "N";
    EXPECT_EQ(details, expected);
    EXPECT_EQ(ColouredPanels(*canopies.View(kSevenCell)), "1T=RED");
}

TEST_F(DesignReaderTest, OverLongHeaderLineKeepsItsStartAndEndsTheRead)
{
    const std::vector<std::string> panels = {"", "  Top:", "1T: RED"};
    const struct {
        const char *what;
        std::vector<std::string> header;
        OrderDetails expected;
    } cases[] = {
        {"kind line",
         {"7-cell canopy" + std::string(300, ' '), "Name: N", "Size: S", "Links: K", "Lines: L", "Comment: 0",
          ""},
         OldDetails()},
        {"name line",
         {"7-cell canopy", "Name: " + std::string(300, 'n'), "Size: S", "Links: K", "Lines: L", "Comment: 0",
          ""},
         [] {
             OrderDetails d = OldDetails();
             d.name = std::string(248, 'n');
             return d;
         }()},
        {"comment count line: the count is taken, nothing is read",
         {"7-cell canopy", "Name: N", "Size: S", "Links: K", "Lines: L", "Comment: 3" + std::string(250, ' '),
          "abc"},
         [] {
             OrderDetails d = OldDetails();
             d.name = "N";
             d.size = "S";
             d.links = "K";
             d.lines = "L";
             d.comment = "";
             return d;
         }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PaintBoth();
        details = OldDetails();
        std::vector<std::string> lines = c.header;
        lines.insert(lines.end(), panels.begin(), panels.end());
        EXPECT_EQ(Read(Lines(lines)), kSevenCell);
        EXPECT_EQ(details, c.expected);
        EXPECT_EQ(ColouredPanels(*canopies.View(kSevenCell)), "");
        EXPECT_TRUE(canopies.View(kSevenCell)->IsDirty());
    }
}

TEST_F(DesignReaderTest, HeaderLineOf254CharactersIsReadWhole)
{
    const std::string name(248, 'n');
    EXPECT_EQ(Read(Lines({"7-cell canopy", "Name: " + name, "Size: S"}) +
                   Lines({"Links: K", "Lines: L", "Comment: 0", "", "1T: RED"})),
              kSevenCell);
    EXPECT_EQ(details.name, name);
    EXPECT_EQ(details.lines, "L");
    EXPECT_EQ(ColouredPanels(*canopies.View(kSevenCell)), "1T=RED");
}

TEST_F(DesignReaderTest, OverLongPanelLineEndsTheSection)
{
    const struct {
        std::size_t length;
        const char *expected;
    } cases[] = {
        {254, "1T=RED 2T=YEL 3T=GOL"},
        {255, "1T=RED"},
        {1000, "1T=RED"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        std::string line = "2T: YEL";
        line.resize(c.length, ' ');
        CCanopySet set;
        OrderDetails read;
        EXPECT_EQ(DecodeDesignFile(Header(kSevenCell) + Lines({"1T: RED", line, "3T: GOL"}), read, set), 0);
        EXPECT_EQ(ColouredPanels(*set.View(kSevenCell)), c.expected);
    }
}

TEST_F(DesignReaderTest, InputEndingInsideTheCommentKeepsWhatWasThere)
{
    PaintBoth();
    EXPECT_EQ(Read(Lines({"9-cell canopy", "Name: N", "Size: S", "Links: K", "Lines: L", "Comment: 10"}) +
                   "ab\r\nc"),
              kNineCell);
    EXPECT_EQ(details.comment, "ab\nc");
    EXPECT_EQ(details.lines, "L");
    EXPECT_EQ(ColouredPanels(*canopies.View(kNineCell)), "");
    EXPECT_TRUE(canopies.View(kNineCell)->IsDirty());
    EXPECT_EQ(ColouredPanels(*canopies.View(kSevenCell)), "2T=YEL");
}

TEST_F(DesignReaderTest, CommentCountIsReadLikeAtoiAndLimited)
{
    const std::string body = Lines({"abcdef", "", "1T: RED"});
    const struct {
        const char *countLine;
        const char *comment;
    } cases[] = {
        {"Comment: 6", "abcdef"},     {"Comment: 3", "abc"},        {"Comment: 0", ""},
        {"Comment:6", "abcdef"},      {"Comment:   +4", "abcd"},    {"Comment: \t2", "ab"},
        {"Comment: 2x", "ab"},        {"Comment: 8", "abcdef\n\n"}, {"Comment: -5", ""},
        {"Comment: -0", ""},          {"Comment: abc", ""},         {"Comment:", ""},
        {"xComment: 6", ""}, // position 8 is the colon
        {"Remark: 6", "old comment"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.countLine);
        details = OldDetails();
        CCanopySet set;
        EXPECT_EQ(
            DecodeDesignFile(Lines({"7-cell canopy", "", "", "", "", c.countLine}) + body, details, set), 0);
        EXPECT_EQ(details.comment, c.comment);
        EXPECT_EQ(ColouredPanels(*set.View(kSevenCell)), "1T=RED");
    }
}

TEST_F(DesignReaderTest, CommentCountAbove255Takes255Characters)
{
    std::string digits;
    while (digits.size() < 300)
        digits += "0123456789";
    for (const char *countLine : {"Comment: 300", "Comment: 256", "Comment: 99999999999999999999"}) {
        SCOPED_TRACE(countLine);
        CCanopySet set;
        EXPECT_EQ(DecodeDesignFile(Lines({"7-cell canopy", "", "", "", "", countLine, digits, "1T: RED"}),
                                   details, set),
                  0);
        EXPECT_EQ(details.comment, digits.substr(0, 255));
        EXPECT_EQ(ColouredPanels(*set.View(kSevenCell)), "1T=RED");
    }
}

TEST_F(DesignReaderTest, LastLineWithoutLineEndIsRead)
{
    EXPECT_EQ(Read(Header(kSevenCell) + "1T: RED\r\nSL: BLK"), kSevenCell);
    EXPECT_EQ(ColouredPanels(*canopies.View(kSevenCell)), "1T=RED SL=BLK");
}

TEST_F(DesignReaderTest, PanelsTakeThePaletteAsItIsNow)
{
    // A sampled red, and a failed sample that turned row 5 into the end marker: rows from 5 on are gone.
    FabricPalette[16].colour = MakeColour(215, 0, 24);
    FabricPalette[5].colour = CLR_INVALID;
    EXPECT_EQ(Read(Header(kSevenCell) + Lines({"1T: RED", "2T: MAG", "3T: YEL"})), kSevenCell);
    const CCanopyView &view = *canopies.View(kSevenCell);
    EXPECT_EQ(ColourNamed(view, "1T"), kWhite);
    EXPECT_EQ(ColourNamed(view, "2T"), FabricPalette[1].colour);
    EXPECT_EQ(ColourNamed(view, "3T"), kWhite);

    FabricPalette[5].colour = MakeColour(214, 255, 1);
    EXPECT_EQ(Read(Header(kSevenCell) + Lines({"1T: RED", "2T: MAG", "3T: YEL"})), kSevenCell);
    EXPECT_EQ(ColourNamed(view, "1T"), MakeColour(215, 0, 24));
    EXPECT_EQ(ColourNamed(view, "3T"), FabricPalette[6].colour);
}

TEST_F(DesignReaderTest, SetReadColorsRefusesOtherKindsWithoutReading)
{
    for (CanopyKind kind : {-1, 2}) {
        std::istringstream in("1T: RED\n");
        EXPECT_EQ(canopies.ReadColors(kind, in), 1);
        EXPECT_EQ(in.tellg(), 0);
    }
}

TEST_F(DesignReaderTest, ViewReadColorsTakesLfLines)
{
    std::istringstream in("\n  Top:\n1T: RED\r\n2T: YEL\n");
    EXPECT_EQ(canopies.ReadColors(kSevenCell, in), 0);
    EXPECT_EQ(ColouredPanels(*canopies.View(kSevenCell)), "1T=RED 2T=YEL");
}

} // namespace
