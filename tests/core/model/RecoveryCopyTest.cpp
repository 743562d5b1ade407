#include "model/RecoveryCopy.h"

#include "model/CanopyDesign.h"
#include "support/ClientSeeds.h"
#include "support/DesignScript.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelLookup.h"
#include "support/ShippedPalette.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

const ProcessIdentity kOwner{4242, "0b6f3a52-9d1e-4c8a-a7f0-5e2d9c1b8a47", 987654};

// Order details no design file could carry: every byte value in the name, a name longer than a line of
// the file, line breaks in the comment, both list positions.
OrderDetails AwkwardDetails()
{
    OrderDetails details;
    for (int byte = 0; byte < 256; ++byte)
        details.name.push_back(static_cast<char>(byte));
    details.name += std::string(400, '\xc0');
    details.size = "170 ";
    details.lines = "\nMicroline 725\r";
    details.links = "";
    details.comment = "ab\r\ncd\r\n\r\n";
    details.linesIndex = 3;
    details.linksIndex = 0;
    return details;
}

const OrderDetails kDetails{"ARCWING", "170", "Microline 725", "Softlink", "two\r\nlines", 1, 3};

// Both kinds coloured, the details set on the nine-cell tab, the seven-cell kind saved to a file and
// then changed again: the seven-cell kind and the nine-cell kind both hold unsaved work.
class RecoveryCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(design.SetPalettePicture(ShippedPalette()));
        FillPanel(design, "RED", "1T");
        design.Saved(kSevenCell, "/designs/seven.txt");
        FillPanel(design, "GOL", " 1R");
        design.ShowKind(kNineCell);
        FillPanel(design, "NBL", "5T");
        FillPanel(design, "LEM", "2S");
        ASSERT_TRUE(design.SetDetails(kDetails));
    }

    PaletteSnapshot palette;
    CCanopyDesign design;
};

TEST_F(RecoveryCopyTest, TheCopyCarriesEveryByteOfTheDesign)
{
    // Details no design file could carry come back in the copy as they were; only Recover fits them.
    ASSERT_TRUE(design.SetDetails(AwkwardDetails()));
    design.Saved(kNineCell, "/designs/line\nbreak \xc0.txt");
    FillPanel(design, "BLK", "SL");
    const RecoveryCopy copy = CopyOfDesign(design, kOwner, 1773480600);
    const std::optional<RecoveryCopy> read = DecodeRecoveryCopy(EncodeRecoveryCopy(copy));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, copy);
    EXPECT_EQ(read->owner, kOwner);
    EXPECT_EQ(read->written, 1773480600);
    EXPECT_EQ(read->shownKind, kNineCell);
    EXPECT_EQ(read->unsaved, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(read->files,
              (std::array<std::string, 2>{"/designs/seven.txt", "/designs/line\nbreak \xc0.txt"}));
    EXPECT_EQ(read->details, AwkwardDetails());
}

TEST_F(RecoveryCopyTest, TheRecoveredDesignHasBothKindsTheirFilesAndNoHistory)
{
    const std::optional<RecoveryCopy> read =
        DecodeRecoveryCopy(EncodeRecoveryCopy(CopyOfDesign(design, kOwner)));
    ASSERT_TRUE(read.has_value());

    CCanopyDesign recovered;
    ASSERT_TRUE(recovered.SetPalettePicture(ShippedPalette()));
    recovered.Recover(*read);
    EXPECT_EQ(recovered.Details(), design.Details());
    EXPECT_EQ(recovered.ShownKind(), kNineCell);
    for (const CanopyKind kind : {kNineCell, kSevenCell}) {
        design.ShowKind(kind);
        recovered.ShowKind(kind);
        EXPECT_EQ(recovered.SaveBytes(), design.SaveBytes()) << "kind " << kind;
    }
    EXPECT_EQ(recovered.FilePath(kSevenCell), "/designs/seven.txt");
    EXPECT_EQ(recovered.FilePath(kNineCell), "");
    EXPECT_EQ(recovered.UnsavedKinds(), (std::vector<CanopyKind>{kSevenCell, kNineCell}));
    EXPECT_FALSE(recovered.CanUndo());
    // The recovered picture is the design's, drawn from its colours.
    EXPECT_EQ(recovered.Canopies()
                  .View(kSevenCell)
                  ->Panel(RowNamed(*recovered.Canopies().View(kSevenCell), " 1R"))
                  .colour,
              Fabric("GOL"));
}

TEST_F(RecoveryCopyTest, AKindThatHeldNoUnsavedWorkComesBackWithItsColoursAndAsksNothing)
{
    design.ShowKind(kSevenCell);
    design.Saved(kSevenCell, "/designs/seven.txt");
    RecoveryCopy copy = CopyOfDesign(design, kOwner);
    ASSERT_EQ(copy.unsaved, (std::array<bool, 2>{false, true}));
    copy.shownKind = kSevenCell;

    CCanopyDesign recovered;
    ASSERT_TRUE(recovered.SetPalettePicture(ShippedPalette()));
    recovered.Recover(copy);
    EXPECT_EQ(recovered.UnsavedKinds(), std::vector<CanopyKind>{kNineCell});
    EXPECT_EQ(recovered.SaveBytes(), design.SaveBytes());
    EXPECT_EQ(ColourNamed(*recovered.Canopies().View(kSevenCell), "1T"), Fabric("RED"));
    // A fill on it makes it hold unsaved work, as in a run that never saved it.
    FillPanel(recovered, "BLK", "SL");
    EXPECT_EQ(recovered.UnsavedKinds(), (std::vector<CanopyKind>{kSevenCell, kNineCell}));
}

TEST_F(RecoveryCopyTest, EveryCopyCutShortIsNoCopy)
{
    const std::string bytes = EncodeRecoveryCopy(CopyOfDesign(design, kOwner));
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(DecodeRecoveryCopy(std::string_view(bytes).substr(0, length)).has_value())
            << "cut at " << length << " of " << bytes.size();
}

struct Damage {
    const char *what;
    std::string from;
    std::string to;
};

void PrintTo(const Damage &damage, std::ostream *out)
{
    *out << damage.what;
}

class DamagedRecoveryCopyTest : public ::testing::TestWithParam<Damage>
{
};

TEST_P(DamagedRecoveryCopyTest, IsNoCopy)
{
    RecoveryCopy copy;
    copy.owner = kOwner;
    copy.written = 1773480600;
    copy.unsaved = {true, false};
    copy.files[0] = "/a.t";
    copy.details.name = "Arcwing";
    copy.details.comment = "ab\r\ncd";
    copy.colours[0].assign(32, kWhite);
    copy.colours[1].assign(40, kWhite);
    std::string bytes = EncodeRecoveryCopy(copy);
    ASSERT_TRUE(DecodeRecoveryCopy(bytes).has_value());
    const std::size_t at = bytes.find(GetParam().from);
    ASSERT_NE(at, std::string::npos) << bytes;
    bytes.replace(at, GetParam().from.size(), GetParam().to);
    EXPECT_FALSE(DecodeRecoveryCopy(bytes).has_value()) << bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRecoveryCopyTest,
    ::testing::Values(
        Damage{"another version", "copy 2\n", "copy 3\n"}, Damage{"no time", "written 1773480600\n", ""},
        Damage{"a time before the epoch", "written 1773480600\n", "written -1\n"},
        Damage{"a file name with a NUL byte", "file-9 0\n\n", std::string("file-9 1\n\0\n", 11)},
        Damage{"a file name longer than it says", "file-7 4\n/a.t\n", "file-7 3\n/a.t\n"},
        Damage{"a file name longer than a path", "file-7 4\n/a.t\n", "file-7 4097\n/a.t\n"},
        Damage{"the files in another order", "file-7 4\n/a.t\nfile-9 0\n\n", "file-9 0\n\nfile-7 4\n/a.t\n"},
        Damage{"no pid", "owner 4242 ", "owner 0 "}, Damage{"a signed pid", "owner 4242 ", "owner +4242 "},
        Damage{"an owner without a start time", " 987654\n", "\n"},
        Damage{"a third kind", "shown 0\n", "shown 2\n"},
        Damage{"an unsaved flag of 2", "unsaved 1 0\n", "unsaved 1 2\n"},
        Damage{"a list position that is no number", "lines-index -1\n", "lines-index x\n"},
        Damage{"a text longer than the copy", "comment 6\n", "comment 600\n"},
        Damage{"a text shorter than it says", "name 7\nArcwing\n", "name 6\nArcwing\n"},
        Damage{"the details out of order", "name 7\nArcwing\nsize 0\n", "size 0\nname 7\nArcwing\n"},
        Damage{"a panel less", "7-cell 32 ffffff", "7-cell 31 ffffff"},
        Damage{"a colour of five digits", "7-cell 32 ffffff", "7-cell 32 fffff"},
        Damage{"two spaces", "9-cell 40 ffffff", "9-cell 40  ffffff"}, Damage{"no end", "end\n", "\n"},
        Damage{"a byte after the end", "end\n", "end\nx"}),
    [](const ::testing::TestParamInfo<Damage> &info) { return "Case" + std::to_string(info.index); });

TEST(RecoveryCopyBytes, AreTheLinesOfTheirFormat)
{
    RecoveryCopy copy;
    copy.owner = {17, "", 0};
    copy.written = 1773480600;
    copy.shownKind = kNineCell;
    copy.unsaved = {false, true};
    copy.files = {"", "/home/u/d1.txt"};
    copy.details.name = "Brisa";
    copy.details.comment = "a\r\nb";
    copy.details.linksIndex = 2;
    copy.colours[0].assign(32, kWhite);
    copy.colours[1].assign(40, kWhite);
    copy.colours[1][0] = MakeColour(215, 0, 24);
    std::string seven = "7-cell 32", nine = "9-cell 40 1800d7";
    for (int i = 0; i < 32; ++i)
        seven += " ffffff";
    for (int i = 1; i < 40; ++i)
        nine += " ffffff";
    const std::string details = "lines-index -1\nlinks-index 2\nname 5\nBrisa\nsize 0\n\nlines 0\n\n"
                                "links 0\n\ncomment 4\na\r\nb\n" +
                                seven + "\n" + nine + "\nend\n";
    EXPECT_EQ(EncodeRecoveryCopy(copy), "Tovrila recovery copy 2\nowner 17 - 0\nwritten 1773480600\nshown 1\n"
                                        "unsaved 0 1\nfile-7 0\n\nfile-9 14\n/home/u/d1.txt\n" +
                                            details);

    // A copy an older program left, of the first version, is read: no files and no time.
    const std::optional<RecoveryCopy> first =
        DecodeRecoveryCopy("Tovrila recovery copy 1\nowner 17 - 0\nshown 1\nunsaved 0 1\n" + details);
    ASSERT_TRUE(first.has_value());
    RecoveryCopy expected = copy;
    expected.written = 0;
    expected.files = {};
    EXPECT_EQ(*first, expected);
    // And no line of the second version is taken in it.
    EXPECT_FALSE(DecodeRecoveryCopy("Tovrila recovery copy 1\nowner 17 - 0\nwritten 1773480600\nshown 1\n"
                                    "unsaved 0 1\n" +
                                    details)
                     .has_value());
}

// A copy whose texts or colours a design file cannot carry as they are. Recovered, its design is fitted to
// what Save writes and Open reads back: the saved file reopens as the same design, and saves the same.
struct BeyondLimits {
    const char *what;
    OrderDetails details;
    // What Recover keeps of the texts.
    OrderDetails kept;
    COLORREF colour = MakeColour(215, 0, 24); // of 1T
    std::string fabric = "RED";               // the code 1T is saved with
};

void PrintTo(const BeyondLimits &row, std::ostream *out)
{
    *out << row.what;
}

class RecoveryBeyondLimitsTest : public ::testing::TestWithParam<BeyondLimits>
{
protected:
    PaletteSnapshot palette;
};

TEST_P(RecoveryBeyondLimitsTest, IsClampedSoWhatSaveWritesOpenReadsBack)
{
    const BeyondLimits &row = GetParam();
    CCanopyDesign recovered;
    ASSERT_TRUE(recovered.SetPalettePicture(ShippedPalette()));
    // The palette as the run that left the copy had it.
    recovered.SamplePalette();
    RecoveryCopy copy;
    copy.owner = kOwner;
    copy.unsaved = {true, false};
    copy.files = {"/designs/d1.txt", ""};
    copy.details = row.details;
    copy.colours[0].assign(32, kWhite);
    copy.colours[1].assign(40, kWhite);
    copy.colours[0][0] = row.colour;
    copy.colours[0][31] = Fabric("BLK") + 0x020202; // SL: near black
    const std::optional<RecoveryCopy> read = DecodeRecoveryCopy(EncodeRecoveryCopy(copy));
    ASSERT_TRUE(read.has_value());

    recovered.Recover(*read);
    EXPECT_EQ(recovered.Details(), row.kept);
    EXPECT_EQ(ColourNamed(*recovered.Canopies().View(kSevenCell), "1T"), Fabric(row.fabric));
    EXPECT_EQ(ColourNamed(*recovered.Canopies().View(kSevenCell), "SL"), Fabric("BLK"));
    const std::string saved = recovered.SaveBytes();

    CCanopyDesign reopened;
    ASSERT_TRUE(reopened.SetPalettePicture(ShippedPalette()));
    ASSERT_EQ(reopened.Open(saved, "/designs/d1.txt"), kSevenCell);
    OrderDetails texts = reopened.Details();
    texts.linesIndex = row.kept.linesIndex;
    texts.linksIndex = row.kept.linksIndex;
    EXPECT_EQ(texts, recovered.Details());
    for (int panel = 0; panel < 32; ++panel)
        EXPECT_EQ(reopened.Canopies().View(kSevenCell)->Panel(panel).colour,
                  recovered.Canopies().View(kSevenCell)->Panel(panel).colour)
            << "panel " << panel;
    EXPECT_EQ(reopened.SaveBytes(), saved);
}

OrderDetails Texts(std::string name, std::string size, std::string lines, std::string links,
                   std::string comment)
{
    return {std::move(name), std::move(size), std::move(lines), std::move(links), std::move(comment), -1, -1};
}

std::string AllBytes()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RecoveryBeyondLimitsTest,
    ::testing::Values(
        BeyondLimits{"a name longer than a design line", Texts(std::string(400, 'A'), "170", "", "", ""),
                     Texts(std::string(248, 'A'), "170", "", "", "")},
        BeyondLimits{"a name that fills the line exactly", Texts(std::string(248, 'B'), "", "", "", ""),
                     Texts(std::string(248, 'B'), "", "", "", "")},
        BeyondLimits{"every byte in the name", Texts(AllBytes(), "", "", "", ""),
                     Texts(AllBytes().substr(0, 10), "", "", "", "")},
        BeyondLimits{"line breaks in every value line",
                     Texts("Arc\r\nwing", "17\n0", "\nMicroline 725", "Soft\rlink\n", ""),
                     Texts("Arc\r", "17", "", "Soft\rlink", "")},
        BeyondLimits{"links and lines longer than their lines",
                     Texts("", "", std::string(300, 'l'), std::string(300, 'k'), ""),
                     Texts("", "", std::string(247, 'l'), std::string(247, 'k'), "")},
        BeyondLimits{"a size longer than its line and a carriage return at the cut",
                     Texts("", std::string(247, '9') + "\r\r", "", "", ""),
                     Texts("", std::string(247, '9') + "\r", "", "", "")},
        BeyondLimits{"a comment longer than the reader takes", Texts("", "", "", "", std::string(600, 'c')),
                     Texts("", "", "", "", std::string(255, 'c'))},
        BeyondLimits{"a comment cut inside a line break",
                     Texts("", "", "", "", std::string(254, 'c') + "\r\nmore"),
                     Texts("", "", "", "", std::string(254, 'c') + "\r")},
        BeyondLimits{"every byte in the comment", Texts("", "", "", "", AllBytes()),
                     Texts("", "", "", "", AllBytes().substr(0, 255))},
        BeyondLimits{
            "list positions beyond the lists", {"", "", "", "", "", 99, -7}, {"", "", "", "", "", 99, -7}},
        BeyondLimits{"a colour near a fabric", Texts("", "", "", "", ""), Texts("", "", "", "", ""),
                     MakeColour(210, 5, 30), "RED"},
        BeyondLimits{"a colour of no fabric", Texts("", "", "", "", ""), Texts("", "", "", "", ""),
                     MakeColour(128, 64, 200), FabricPalette[0].code}),
    [](const ::testing::TestParamInfo<BeyondLimits> &info) { return "Row" + std::to_string(info.index); });

} // namespace
