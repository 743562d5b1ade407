#include "model/DesignHistory.h"

#include "designfile/DesignFile.h"
#include "engine/CanopySet.h"
#include "model/CanopyDesign.h"
#include "model/ClientPainting.h"
#include "support/ClientSeeds.h"
#include "support/DesignScript.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelLookup.h"
#include "support/ShippedPalette.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The design and the picture of one kind at one moment: what a save would write and what the window
// shows.
struct Saved {
    std::string file;
    std::vector<std::uint32_t> picture;
    bool operator==(const Saved &) const = default;
};

// The open design, driven by the user's operations, as the window drives it.
class Editor
{
public:
    // The fabric palette as it was, put back after a script sampled it from the picture.
    PaletteSnapshot palette;
    CCanopyDesign design;

    const CCanopyView &View(CanopyKind k) const { return *design.Canopies().View(k); }

    // A kind never drawn yet shows its first drawing when its tab is chosen.
    Saved Now(CanopyKind k) const
    {
        CCanopySet fresh;
        RasterSurface scratch = MakeClientSurface();
        const RasterSurface *picture = View(k).Picture();
        if (!picture) {
            fresh.DrawCanopy(scratch, k, kOriginX, kOriginY);
            picture = fresh.View(k)->Picture();
        }
        return {EncodeDesignFile(k, design.Details(), design.Canopies()),
                std::vector<std::uint32_t>(picture->Bits(),
                                           picture->Bits() + picture->Width() * picture->Height())};
    }

    // A click on the panel's seed of the shown kind with the colour in hand.
    bool Fill(std::string_view panel, COLORREF colour)
    {
        design.PickColour(colour);
        const PanelRecord &p = View(design.ShownKind()).Panel(RowNamed(View(design.ShownKind()), panel));
        return design.Click(SeedX(p), SeedY(p)).recorded;
    }
    bool Options(const char *name)
    {
        OrderDetails details = design.Details();
        details.name = name;
        return design.SetDetails(details);
    }
};

std::string SevenCellFile()
{
    return "7-cell canopy\r\nName: Kestrel\r\nSize: 150\r\nLinks: Slinks\r\nLines: Dacron\r\nComment: 2\r\n"
           "ok\r\n  Top:\r\n1T: GOL\r\n2T: RED\r\n\r\n  Ribs:\r\n 8R: BLK\r\nSL: NBL\r\n";
}
std::string NineCellFile()
{
    return "9-cell canopy\r\nName: Merlin\r\nSize: 210\r\nLinks: Steel\r\nLines: Vectran\r\nComment: 0\r\n"
           "\r\n  Top:\r\n5T: LEM\r\n9B: KGR\r\n2S: RED\r\n";
}

// What the one line of steps must give back: the kind of each step, and the design and picture of that
// kind before and after it.
struct Expected {
    struct Step {
        CanopyKind kind;
        Saved before;
        Saved after;
    };
    std::vector<Step> steps;
    std::size_t done = 0;
};

struct Sequence {
    const char *what;
    std::vector<Op> ops;
};

void PrintTo(const Sequence &sequence, std::ostream *out)
{
    *out << sequence.what;
}

class DesignHistoryTest : public ::testing::TestWithParam<Sequence>
{
};

TEST_P(DesignHistoryTest, EveryUndoGivesBackTheDesignAndPictureSavedBeforeItsStep)
{
    Editor editor;
    CCanopyDesign &design = editor.design;
    // The script picks each fabric from the palette picture, as the user does.
    ASSERT_TRUE(design.SetPalettePicture(ShippedPalette()));
    Expected e;
    // An undo or redo of a step made on the other kind shows that kind first.
    const auto undo = [&](const char *when) {
        ASSERT_TRUE(design.Undo()) << when;
        ASSERT_GT(e.done, 0u) << when;
        const Expected::Step &step = e.steps[--e.done];
        EXPECT_EQ(design.ShownKind(), step.kind) << when;
        EXPECT_EQ(editor.Now(step.kind).file, step.before.file) << when;
        EXPECT_TRUE(editor.Now(step.kind) == step.before) << when << ": picture differs";
    };
    const auto redo = [&](const char *when) {
        ASSERT_TRUE(design.Redo()) << when;
        ASSERT_LT(e.done, e.steps.size()) << when;
        const Expected::Step &step = e.steps[e.done++];
        EXPECT_EQ(design.ShownKind(), step.kind) << when;
        EXPECT_TRUE(editor.Now(step.kind) == step.after) << when;
    };

    for (const Op &op : GetParam().ops) {
        std::array<Saved, 2> before{editor.Now(kSevenCell), editor.Now(kNineCell)};
        bool recorded = false;
        if (op.what == Do::Undo)
            undo("in the sequence");
        else if (op.what == Do::Redo)
            redo("in the sequence");
        else
            recorded = Play(design, op).recorded;
        if (recorded) {
            const CanopyKind kind = design.ShownKind();
            e.steps.resize(e.done);
            e.steps.push_back({kind, before[static_cast<std::size_t>(kind)], editor.Now(kind)});
            e.done = e.steps.size();
        }
        EXPECT_EQ(design.CanUndo(), e.done > 0);
        EXPECT_EQ(design.CanRedo(), e.done < e.steps.size());
    }

    // Then everything back and forth again, from whichever kind is shown.
    const std::size_t steps = e.steps.size();
    while (e.done > 0)
        undo("undoing all");
    EXPECT_FALSE(design.CanUndo());
    while (e.done < steps)
        redo("redoing all");
    EXPECT_FALSE(design.CanRedo());
}

const Sequence kSequences[] = {
    {"fills without ribs", {Fill("1T", "RED"), Fill("2B", "GOL"), Fill("1T", "NBL"), Fill(" 3R", "LEM")}},
    {"fills with ribs", {Ribs(true), Fill("1B", "RED"), Fill(" 8R", "KGR"), Ribs(false), Fill("1T", "MAG")}},
    {"mirror on and off",
     {Mirror(true), Fill("2T", "RED"), Fill(" 1R", "TGR"), Fill("1S", "BLK"), Mirror(false),
      Fill("3T", "GOL"), Ribs(true), Mirror(true), Fill("4B", "JAD"), Fill("SL", "SIL")}},
    {"clear", {Fill("1T", "RED"), Fill("SL", "GOL"), Clear(), Fill("2T", "LBL"), Clear(), Clear()}},
    {"undo in the middle, then a new step drops the redo",
     {Fill("1T", "RED"), Fill("2T", "GOL"), Undo(), Fill("3T", "NBL"), Undo(), Redo(), Undo(), Undo()}},
    {"open over a coloured canopy",
     {Fill("6T", "RED"), Options("Typed"), Open(SevenCellFile()), Fill("1T", "WAT"), Undo(), Undo(), Redo()}},
    {"open of the kind not shown",
     {Fill("1T", "RED"), Open(NineCellFile()), Fill("1T", "ORN"), Undo(), Undo(), Tab(kSevenCell), Undo(),
      Redo()}},
    {"open of a kind never drawn, undone and done again",
     {Open(NineCellFile()), Undo(), Redo(), Undo(), Tab(kSevenCell), Tab(kNineCell), Redo()}},
    {"one line across the tabs",
     {Fill("1T", "RED"), Tab(kNineCell), Fill("9T", "GOL"), Ribs(true), Fill("5B", "KGR"), Tab(kSevenCell),
      Undo(), Undo(), Fill("1S", "TUR"), Tab(kNineCell), Undo(), Redo(), Clear()}},
    {"options on both tabs",
     {Options("First"), Fill("2B", "RED"), Tab(kNineCell), Options("Second"), Tab(kSevenCell), Undo(), Undo(),
      Redo()}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, DesignHistoryTest, ::testing::ValuesIn(kSequences), [](const auto &info) {
    std::string name;
    for (const char c : std::string_view(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(DesignHistory, AStepThatChangesNothingIsNotRecorded)
{
    Editor editor;
    CCanopyDesign &design = editor.design;
    EXPECT_TRUE(editor.Fill("1T", Fabric("RED")));
    EXPECT_FALSE(editor.Fill("1T", Fabric("RED")));
    // A refused click (the background) and a pick on the palette fill nothing.
    for (const auto &[x, y] : {std::pair{20, 40}, std::pair{196, 300}})
        EXPECT_FALSE(design.Click(x, y).recorded);
    EXPECT_FALSE(editor.Options(""));
    EXPECT_TRUE(design.Clear());
    EXPECT_FALSE(design.Clear());
    EXPECT_EQ(design.History().UndoCount(), 2u);
    // Commit without a Begin of that kind, and kinds that do not exist, record nothing.
    CDesignHistory history;
    CCanopySet set;
    const OrderDetails details;
    history.Begin(kSevenCell, set, details);
    EXPECT_FALSE(history.Commit(kNineCell, set, details, {}, {}));
    EXPECT_FALSE(history.Commit(2, set, details, {}, {}));
    EXPECT_EQ(history.UndoKind(), -1);
    EXPECT_EQ(history.RedoKind(), -1);
}

TEST(DesignHistory, KeepsTheLastThousandStepsOfBothKinds)
{
    Editor editor;
    CCanopyDesign &design = editor.design;
    ASSERT_TRUE(editor.Fill("2T", Fabric("GOL")));
    const Saved afterFirst = editor.Now(kSevenCell);
    design.ShowKind(kNineCell);
    for (std::size_t i = 0; i < CDesignHistory::kDepth; ++i) {
        design.ShowKind(i % 2 ? kSevenCell : kNineCell);
        ASSERT_TRUE(editor.Fill("2T", Fabric(i % 4 < 2 ? "RED" : "NBL")));
    }
    EXPECT_EQ(design.History().UndoCount(), CDesignHistory::kDepth);
    for (std::size_t i = 0; i < CDesignHistory::kDepth; ++i)
        ASSERT_TRUE(design.Undo());
    EXPECT_FALSE(design.CanUndo());
    EXPECT_TRUE(editor.Now(kSevenCell) == afterFirst);
    EXPECT_EQ(ColouredPanels(editor.View(kNineCell)), "");
}

} // namespace
