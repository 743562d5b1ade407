#include "model/CanopyDesign.h"

#include "designfile/DesignFile.h"
#include "disk/DesignDisk.h"
#include "model/ClientPainting.h"
#include "support/ClientSeeds.h"
#include "support/DesignScript.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelLookup.h"
#include "support/ShippedPalette.h"
#include "support/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The user's sequences on the open design, without a window. After every step the test looks at what
// the user can see or keep: the bytes a Save of each kind would write, the shown picture, the file the
// caption names and the kinds the program would ask about on leaving.

const std::string kD1 = "7-cell canopy\r\nName: D1\r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n"
                        "  Top:\r\n2T: GOL\r\n\r\n  Slider:\r\nSL: NBL\r\n";
const std::string kN9 = "9-cell canopy\r\nName: N9\r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n"
                        "  Top:\r\n5T: LEM\r\n\r\n  Stabilizers:\r\n2S: RED\r\n";

// The bytes of a design file in fixtures/, as a Save must write them.
std::string Fixture(const char *name)
{
    std::ifstream in(std::string(TOVRILA_MODEL_FIXTURES "/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr CanopyKind k7 = kSevenCell;
constexpr CanopyKind k9 = kNineCell;

// What the design shows after a step. Colours are "name=CODE" of every panel that is not white, in
// table order, names without their leading space; unsaved lists the kinds to be asked about, in the
// order of the prompts ("7", "97", ...); history is "U" when Undo is possible and "R" when Redo is.
struct Want {
    CanopyKind shown;
    const char *seven;
    const char *nine;
    const char *name;
    const char *file; // of the shown kind; "" for none
    const char *unsaved;
    const char *history;
};

struct Step {
    Op op;
    Want want;
};

struct Sequence {
    const char *what;
    std::vector<Step> steps;
};

void PrintTo(const Sequence &sequence, std::ostream *out)
{
    *out << sequence.what;
}

std::string Trimmed(std::string_view name)
{
    return std::string(name.substr(name.find_first_not_of(' ')));
}

std::string Coloured(const CCanopyView &view)
{
    std::string out;
    for (int row = 0; row < view.PanelCount(); ++row) {
        const PanelRecord &panel = view.Panel(row);
        if (panel.colour == kWhite)
            continue;
        const int fabric = FindPaletteIndex(panel.colour);
        out += (out.empty() ? "" : ",") + Trimmed(panel.name) + "=" +
               (fabric < 0 ? std::string("?") : FabricPalette[fabric].code);
    }
    return out;
}

// A canopy set with the colours the expectation names, each the palette's colour of its code.
void SetColours(CCanopySet &set, CanopyKind kind, std::string_view colours)
{
    CCanopyView &view = *set.View(kind);
    std::istringstream in{std::string(colours)};
    for (std::string item; std::getline(in, item, ',');) {
        const std::size_t eq = item.find('=');
        for (int row = 0; row < view.PanelCount(); ++row)
            if (Trimmed(view.Panel(row).name) == item.substr(0, eq))
                view.SetPanelColour(row, Fabric(item.substr(eq + 1)));
    }
}

std::string Unsaved(const CCanopyDesign &design)
{
    std::string out;
    for (const CanopyKind kind : design.UnsavedKinds())
        out += kind == k7 ? '7' : '9';
    return out;
}

std::vector<std::uint32_t> DrawingArea(const RasterSurface &s)
{
    std::vector<std::uint32_t> pixels;
    for (int y = kDrawRect.top; y < kDrawRect.bottom; ++y)
        pixels.insert(pixels.end(), s.Bits() + y * s.Width() + kDrawRect.left,
                      s.Bits() + y * s.Width() + kDrawRect.right);
    return pixels;
}

class CanopyDesignTest : public ::testing::TestWithParam<Sequence>
{
protected:
    PaletteSnapshot palette;
};

TEST_P(CanopyDesignTest, AfterEveryStepSaveWritesAndTheWindowShowsWhatTheUserDid)
{
    CCanopyDesign design;
    ASSERT_TRUE(design.SetPalettePicture(ShippedPalette()));
    int index = 0;
    for (const Step &step : GetParam().steps) {
        const std::string when = "step " + std::to_string(++index);
        ASSERT_TRUE(Play(design, step.op).taken) << when;

        const Want &want = step.want;
        ASSERT_EQ(design.ShownKind(), want.shown) << when;
        EXPECT_EQ(Coloured(*design.Canopies().View(k7)), want.seven) << when;
        EXPECT_EQ(Coloured(*design.Canopies().View(k9)), want.nine) << when;
        EXPECT_EQ(design.Details().name, want.name) << when;

        CCanopySet expected;
        SetColours(expected, k7, want.seven);
        SetColours(expected, k9, want.nine);
        OrderDetails details;
        details.name = want.name;
        for (const CanopyKind kind : {k7, k9})
            EXPECT_EQ(EncodeDesignFile(kind, design.Details(), design.Canopies()),
                      EncodeDesignFile(kind, details, expected))
                << when;
        RasterSurface picture = MakeClientSurface();
        expected.DrawCanopy(picture, want.shown, kOriginX, kOriginY);
        EXPECT_TRUE(DrawingArea(design.Surface()) == DrawingArea(picture)) << when << ": the picture differs";

        EXPECT_EQ(design.FilePath(design.ShownKind()), want.file) << when;
        EXPECT_EQ(Unsaved(design), want.unsaved) << when;
        EXPECT_EQ(std::string(design.CanUndo() ? "U" : "") + (design.CanRedo() ? "R" : ""), want.history)
            << when;
    }
}

const Sequence kSequences[] = {
    {"saving one kind keeps the other's unsaved colours",
     {
         {Fill("1T", "RED"), {k7, "1T=RED", "", "", "", "7", "U"}},
         {Fill("1B", "RED"), {k7, "1T=RED,1B=RED", "", "", "", "7", "U"}},
         {Tab(k9), {k9, "1T=RED,1B=RED", "", "", "", "7", "U"}},
         {Fill("1T", "GOL"), {k9, "1T=RED,1B=RED", "1T=GOL", "", "", "97", "U"}},
         {Save("/designs/both.txt", Fixture("both-nine-cell.txt")),
          {k9, "1T=RED,1B=RED", "1T=GOL", "", "/designs/both.txt", "7", "U"}},
         {Tab(k7), {k7, "1T=RED,1B=RED", "1T=GOL", "", "", "7", "U"}},
         // Undo of the nine-cell fill shows that kind first, which then differs from its file.
         {Undo(), {k9, "1T=RED,1B=RED", "", "", "/designs/both.txt", "97", "UR"}},
     }},
    {"a click that changes nothing leaves nothing unsaved",
     {
         {Fill("1T", "WHT"), {k7, "", "", "", "", "", ""}},
         {Fill("2T", "RED"), {k7, "2T=RED", "", "", "", "7", "U"}},
         {Fill("2T", "RED"), {k7, "2T=RED", "", "", "", "7", "U"}},
         {Undo(), {k7, "", "", "", "", "", "R"}},
     }},
    {"the caption follows undo of an open",
     {
         {Open(kD1, "/designs/d1.txt"), {k7, "2T=GOL,SL=NBL", "", "D1", "/designs/d1.txt", "", "U"}},
         {Undo(), {k7, "", "", "", "", "", "R"}},
         {Redo(), {k7, "2T=GOL,SL=NBL", "", "D1", "/designs/d1.txt", "", "U"}},
         {Fill("1T", "RED"), {k7, "1T=RED,2T=GOL,SL=NBL", "", "D1", "/designs/d1.txt", "7", "U"}},
     }},
    {"order details stand once in the one line",
     {
         {Options("A"), {k7, "", "", "A", "", "7", "U"}},
         {Tab(k9), {k9, "", "", "A", "", "7", "U"}},
         {Options("B"), {k9, "", "", "B", "", "97", "U"}},
         {Tab(k7), {k7, "", "", "B", "", "79", "U"}},
         {Undo(), {k9, "", "", "A", "", "7", "UR"}},
         {Redo(), {k9, "", "", "B", "", "97", "U"}},
         {Undo(), {k9, "", "", "A", "", "7", "UR"}},
         {Undo(), {k7, "", "", "", "", "", "R"}},
         {Redo(), {k7, "", "", "A", "", "7", "UR"}},
         {Redo(), {k9, "", "", "B", "", "97", "U"}},
     }},
    {"fills with ribs and mirror",
     {
         {Ribs(true), {k7, "", "", "", "", "", ""}},
         {Fill("1T", "RED"), {k7, "1T=RED,1B=RED,7R=RED,8R=RED,9R=RED", "", "", "", "7", "U"}},
         {Mirror(true), {k7, "1T=RED,1B=RED,7R=RED,8R=RED,9R=RED", "", "", "", "7", "U"}},
         {Fill("2T", "GOL"),
          {k7, "1T=RED,2T=GOL,3T=GOL,1B=RED,2B=GOL,3B=GOL,5R=GOL,6R=GOL,7R=RED,8R=RED,9R=RED,10R=GOL,11R=GOL",
           "", "", "", "7", "U"}},
         {Ribs(false),
          {k7,
           "1T=RED,2T=GOL,3T=GOL,1B=RED,2B=GOL,3B=GOL,5R=GOL,6R=GOL,7R=RED,8R=RED,9R=RED,"
           "10R=GOL,11R=GOL",
           "", "", "", "7", "U"}},
         {Fill("1S", "BLK"),
          {k7,
           "1T=RED,2T=GOL,3T=GOL,1B=RED,2B=GOL,3B=GOL,5R=GOL,6R=GOL,7R=RED,8R=RED,"
           "9R=RED,10R=GOL,11R=GOL,1S=BLK,2S=BLK",
           "", "", "", "7", "U"}},
         {Mirror(false),
          {k7,
           "1T=RED,2T=GOL,3T=GOL,1B=RED,2B=GOL,3B=GOL,5R=GOL,6R=GOL,7R=RED,8R=RED,"
           "9R=RED,10R=GOL,11R=GOL,1S=BLK,2S=BLK",
           "", "", "", "7", "U"}},
         {Fill("4B", "JAD"),
          {k7,
           "1T=RED,2T=GOL,3T=GOL,1B=RED,2B=GOL,3B=GOL,4B=JAD,5R=GOL,6R=GOL,7R=RED,"
           "8R=RED,9R=RED,10R=GOL,11R=GOL,1S=BLK,2S=BLK",
           "", "", "", "7", "U"}},
     }},
    {"clear back to white leaves nothing unsaved",
     {
         {Fill("1T", "RED"), {k7, "1T=RED", "", "", "", "7", "U"}},
         {Fill("SL", "GOL"), {k7, "1T=RED,SL=GOL", "", "", "", "7", "U"}},
         {Clear(), {k7, "", "", "", "", "", "U"}},
         {Tab(k9), {k9, "", "", "", "", "", "U"}},
         {Clear(), {k9, "", "", "", "", "", "U"}},
         {Undo(), {k7, "1T=RED,SL=GOL", "", "", "", "7", "UR"}},
     }},
    {"open of each kind",
     {
         {Fill("6T", "RED"), {k7, "6T=RED", "", "", "", "7", "U"}},
         {Open(kN9, "n9.txt"), {k9, "6T=RED", "5T=LEM,2S=RED", "N9", "n9.txt", "7", "U"}},
         {Open(kD1, "d1.txt"), {k7, "2T=GOL,SL=NBL", "5T=LEM,2S=RED", "D1", "d1.txt", "9", "U"}},
         {Undo(), {k7, "6T=RED", "5T=LEM,2S=RED", "N9", "", "7", "UR"}},
         {Undo(), {k9, "6T=RED", "", "", "", "7", "UR"}},
         {Redo(), {k9, "6T=RED", "5T=LEM,2S=RED", "N9", "n9.txt", "7", "UR"}},
         {Redo(), {k7, "2T=GOL,SL=NBL", "5T=LEM,2S=RED", "D1", "d1.txt", "9", "U"}},
     }},
    {"options",
     {
         {Options("A"), {k7, "", "", "A", "", "7", "U"}},
         {Options("A"), {k7, "", "", "A", "", "7", "U"}},
         {Fill("2B", "RED"), {k7, "2B=RED", "", "A", "", "7", "U"}},
         {Undo(), {k7, "", "", "A", "", "7", "UR"}},
         {Undo(), {k7, "", "", "", "", "", "R"}},
         {Redo(), {k7, "", "", "A", "", "7", "UR"}},
     }},
    {"undo and redo across a tab switch",
     {
         {Fill("1T", "RED"), {k7, "1T=RED", "", "", "", "7", "U"}},
         {Tab(k9), {k9, "1T=RED", "", "", "", "7", "U"}},
         {Fill("9T", "GOL"), {k9, "1T=RED", "9T=GOL", "", "", "97", "U"}},
         {Tab(k7), {k7, "1T=RED", "9T=GOL", "", "", "79", "U"}},
         {Undo(), {k9, "1T=RED", "", "", "", "7", "UR"}},
         {Undo(), {k7, "", "", "", "", "", "R"}},
         {Redo(), {k7, "1T=RED", "", "", "", "7", "UR"}},
         {Redo(), {k9, "1T=RED", "9T=GOL", "", "", "97", "U"}},
     }},
    {"a step after undo drops the steps to redo",
     {
         {Fill("1T", "RED"), {k7, "1T=RED", "", "", "", "7", "U"}},
         {Fill("2T", "GOL"), {k7, "1T=RED,2T=GOL", "", "", "", "7", "U"}},
         {Undo(), {k7, "1T=RED", "", "", "", "7", "UR"}},
         {Tab(k9), {k9, "1T=RED", "", "", "", "7", "UR"}},
         {Fill("3T", "NBL"), {k9, "1T=RED", "3T=NBL", "", "", "97", "U"}},
         {Undo(), {k9, "1T=RED", "", "", "", "7", "UR"}},
         {Undo(), {k7, "", "", "", "", "", "R"}},
         {Redo(), {k7, "1T=RED", "", "", "", "7", "UR"}},
         {Redo(), {k9, "1T=RED", "3T=NBL", "", "", "97", "U"}},
     }},
    {"undo back to the saved state",
     {
         {Fill("1T", "RED"), {k7, "1T=RED", "", "", "", "7", "U"}},
         {Save("s.txt", Fixture("s-seven-cell.txt")), {k7, "1T=RED", "", "", "s.txt", "", "U"}},
         {Fill("2T", "GOL"), {k7, "1T=RED,2T=GOL", "", "", "s.txt", "7", "U"}},
         {Undo(), {k7, "1T=RED", "", "", "s.txt", "", "UR"}},
         {Undo(), {k7, "", "", "", "s.txt", "7", "R"}},
         {Redo(), {k7, "1T=RED", "", "", "s.txt", "", "UR"}},
     }},
};

INSTANTIATE_TEST_SUITE_P(Sequences, CanopyDesignTest, ::testing::ValuesIn(kSequences), [](const auto &info) {
    std::string name;
    for (const char c : std::string_view(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(CanopyDesign, AnOpenThatIsNoDesignOrBreaksOffChangesNothing)
{
    PaletteSnapshot palette;
    CCanopyDesign design;
    ASSERT_GE(design.Open(kD1, "d1.txt"), 0);
    const std::string before = design.SaveBytes();
    EXPECT_EQ(design.Open(std::string_view("a shopping list\r\n"), "list.txt"), -1);
    std::istringstream broken(kN9);
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(design.Open(broken, "n9.txt"), -1);
    EXPECT_EQ(design.SaveBytes(), before);
    EXPECT_EQ(design.FilePath(k7), "d1.txt");
    EXPECT_EQ(design.FilePath(k9), "");
    EXPECT_EQ(design.History().UndoCount(), 1u);
}

// The one way every caller opens a design: through the disk, the palette sampled first, the file taken
// whole only once it proved to be a design.
TEST(CanopyDesign, OpenFileTakesADesignFromTheDiskAndAFailedOneChangesNothing)
{
    PaletteSnapshot palette;
    TemporaryFolder folder("tovrila-open");
    ASSERT_FALSE(folder.path.empty());
    DesignDisk disk;
    CCanopyDesign design;
    ASSERT_TRUE(design.SetPalettePicture(ShippedPalette()));

    const std::string n9 = folder.Write("n9.txt", kN9);
    EXPECT_EQ(design.OpenFile(disk, n9), std::nullopt);
    EXPECT_TRUE(design.PaletteSampled());
    EXPECT_EQ(design.ShownKind(), k9);
    EXPECT_EQ(design.FilePath(k9), n9);
    EXPECT_EQ(ColouredPanels(*design.Canopies().View(k9)), "5T=LEM 2S=RED");
    EXPECT_EQ(design.Details().name, "N9");
    EXPECT_FALSE(design.HoldsUnsavedWork(k9));
    const std::string before = design.SaveBytes();

    EXPECT_EQ(design.OpenFile(disk, folder.Write("list.txt", "a shopping list\r\n")),
              FileErrorReason::NotDesignFile);
    EXPECT_EQ(design.OpenFile(disk, folder / "missing.txt"), FileErrorReason::NoSuchFile);
    EXPECT_EQ(design.OpenFile(disk, folder.path), FileErrorReason::IsFolder);
    EXPECT_EQ(design.SaveBytes(), before);
    EXPECT_EQ(design.FilePath(k9), n9);
    EXPECT_EQ(design.FilePath(k7), "");
    EXPECT_EQ(design.History().UndoCount(), 1u);
}

// The window names the step Undo or Redo would apply from what the design reports: the action, the kind
// it was made on, the panel a fill was clicked on and the file an Open read.
TEST(CanopyDesign, UndoAndRedoReportWhichStepTheyApply)
{
    PaletteSnapshot palette;
    CCanopyDesign design;
    EXPECT_FALSE(design.UndoName());
    EXPECT_FALSE(design.RedoName());
    const CCanopyView &seven = *design.Canopies().View(k7);
    const PanelRecord &rib = seven.Panel(RowNamed(seven, " 7R"));
    design.PickColour(Fabric("RED"));
    design.Click(SeedX(rib), SeedY(rib));
    design.Clear();
    ASSERT_GE(design.Open(kN9, "/designs/n9.txt"), 0);
    OrderDetails details = design.Details();
    details.name = "Kite";
    design.SetDetails(details);

    using A = StepAction;
    const struct {
        A action;
        CanopyKind kind;
        int panel;
        std::string path;
    } steps[] = {{A::Details, k9, -1, ""},
                 {A::Open, k9, -1, "/designs/n9.txt"},
                 {A::Clear, k7, -1, ""},
                 {A::Fill, k7, RowNamed(seven, " 7R"), ""}};
    for (const auto &step : steps) {
        const std::optional<CCanopyDesign::StepName> undo = design.UndoName();
        ASSERT_TRUE(undo);
        EXPECT_EQ(undo->action, step.action);
        EXPECT_EQ(undo->kind, step.kind);
        EXPECT_EQ(undo->panel, step.panel);
        EXPECT_EQ(undo->path, step.path);
        ASSERT_TRUE(design.Undo());
        const std::optional<CCanopyDesign::StepName> redo = design.RedoName();
        ASSERT_TRUE(redo);
        EXPECT_EQ(redo->action, step.action);
        EXPECT_EQ(redo->panel, step.panel);
        EXPECT_EQ(redo->path, step.path);
    }
    EXPECT_FALSE(design.UndoName());
}

} // namespace
