#include "window/DesignHistory.h"

#include "design/DesignFile.h"
#include "engine/CanopySet.h"
#include "engine/PanelMap.h"
#include "support/PanelLookup.h"
#include "support/WindowSurface.h"
#include "window/ClickRules.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace fixture;

// The design and the picture of one kind at one moment: what a save would write and what the window
// shows.
struct Saved {
    std::string file;
    std::vector<std::uint32_t> picture;
    bool operator==(const Saved &) const = default;
};

// The open design as the main window holds it, driven by the same calls the window makes, with every
// step recorded in the history.
class Editor
{
public:
    CCanopySet set;
    OrderDetails details;
    CDesignHistory history;
    RasterSurface surface = MakeWindowSurface();
    CanopyKind kind = kSevenCell;
    bool matchRibs = false;
    bool mirror = false;
    std::array<CPanelMap, 2> maps{CPanelMap(kSevenCell, kOriginX, kOriginY),
                                  CPanelMap(kNineCell, kOriginX, kOriginY)};

    Editor() { Paint(); }

    // A paint after an erase: the window colour and the frame, then the canopy.
    void Paint()
    {
        surface = MakeWindowSurface();
        set.DrawCanopy(surface, kind, kOriginX, kOriginY);
    }

    // A kind never drawn yet shows its first drawing when its tab is chosen.
    Saved Now(CanopyKind k) const
    {
        CCanopySet fresh;
        RasterSurface scratch = MakeWindowSurface();
        const RasterSurface *picture = set.View(k)->Picture();
        if (!picture) {
            fresh.DrawCanopy(scratch, k, kOriginX, kOriginY);
            picture = fresh.View(k)->Picture();
        }
        return {EncodeDesignFile(k, details, set),
                std::vector<std::uint32_t>(picture->Bits(),
                                           picture->Bits() + picture->Width() * picture->Height())};
    }

    // A click on the panel's seed through the window's click rules, recorded as the window records it.
    bool Fill(std::string_view panel, COLORREF colour)
    {
        const PanelRecord &p = set.View(kind)->Panel(RowNamed(*set.View(kind), panel));
        const ClickExtras extras{mirror ? &maps[static_cast<std::size_t>(kind)] : nullptr, &history,
                                 &details};
        return ClickClientArea(set, kind, surface, SeedX(p), SeedY(p), colour, matchRibs, extras).recorded;
    }
    bool Clear()
    {
        history.Begin(kind, set, details);
        set.ResetColors(kind);
        Paint();
        return history.Commit(kind, set, details);
    }
    bool Open(const std::string &bytes)
    {
        history.BeginAnyKind(set, details);
        const CanopyKind loaded = DecodeDesignFile(bytes, details, set);
        if (loaded < 0)
            return false;
        kind = loaded;
        Paint();
        return history.Commit(kind, set, details);
    }
    bool Options(const char *name)
    {
        history.Begin(kind, set, details);
        details.name = name;
        return history.Commit(kind, set, details);
    }
    bool Undo()
    {
        const bool undone = history.Undo(kind, set, details);
        Paint();
        return undone;
    }
    bool Redo()
    {
        const bool redone = history.Redo(kind, set, details);
        Paint();
        return redone;
    }
};

std::string SevenCellFile()
{
    // Details are filled in as well as colours, and the encoded file holds both, so undoing an
    // Open has to restore name, size, links and lines too.
    return "7-cell canopy\r\nName: Kestrel\r\nSize: 150\r\nLinks: Slinks\r\nLines: Dacron\r\nComment: 2\r\n"
           "ok\r\n  Top:\r\n1T: GOL\r\n2T: RED\r\n\r\n  Ribs:\r\n 8R: BLK\r\nSL: NBL\r\n";
}
std::string NineCellFile()
{
    return "9-cell canopy\r\nName: Merlin\r\nSize: 210\r\nLinks: Steel\r\nLines: Vectran\r\nComment: 0\r\n"
           "\r\n  Top:\r\n5T: LEM\r\n9B: KGR\r\n2S: RED\r\n";
}

enum class Do { Fill, Clear, Open, Options, Tab, Ribs, Mirror, Undo, Redo };
struct Op {
    Do what;
    std::string text; // panel, fabric code, file or order name
    std::string code;
    int value = 0; // kind, or on/off
};
Op Fill(const char *panel, const char *code)
{
    return {Do::Fill, panel, code};
}
Op Clear()
{
    return {Do::Clear, "", ""};
}
Op Open(std::string file)
{
    return {Do::Open, std::move(file), ""};
}
Op Options(const char *name)
{
    return {Do::Options, name, ""};
}
Op Tab(CanopyKind kind)
{
    return {Do::Tab, "", "", kind};
}
Op Ribs(bool on)
{
    return {Do::Ribs, "", "", on};
}
Op Mirror(bool on)
{
    return {Do::Mirror, "", "", on};
}
Op Undo()
{
    return {Do::Undo, "", ""};
}
Op Redo()
{
    return {Do::Redo, "", ""};
}

// What each kind's history must give back: the design and picture before and after every step.
struct Expected {
    std::vector<std::pair<Saved, Saved>> steps;
    // Steps before this index can be undone and those from it on can be redone, so 0 means nothing
    // to undo and steps.size() nothing to redo.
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
    std::array<Expected, 2> expected;
    const auto track = [&]() -> Expected & { return expected[static_cast<std::size_t>(editor.kind)]; };
    const auto undo = [&](const char *when) {
        Expected &e = track();
        ASSERT_TRUE(editor.Undo()) << when;
        ASSERT_GT(e.done, 0u) << when;
        --e.done;
        EXPECT_EQ(editor.Now(editor.kind).file, e.steps[e.done].first.file) << when;
        EXPECT_TRUE(editor.Now(editor.kind) == e.steps[e.done].first) << when << ": picture differs";
    };
    const auto redo = [&](const char *when) {
        Expected &e = track();
        ASSERT_TRUE(editor.Redo()) << when;
        ASSERT_LT(e.done, e.steps.size()) << when;
        EXPECT_TRUE(editor.Now(editor.kind) == e.steps[e.done].second) << when;
        ++e.done;
    };

    for (const Op &op : GetParam().ops) {
        std::array<Saved, 2> before{editor.Now(kSevenCell), editor.Now(kNineCell)};
        bool recorded = false;
        switch (op.what) {
        case Do::Fill:
            recorded = editor.Fill(op.text, Fabric(op.code));
            break;
        case Do::Clear:
            recorded = editor.Clear();
            break;
        case Do::Open:
            recorded = editor.Open(op.text);
            break;
        case Do::Options:
            recorded = editor.Options(op.text.c_str());
            break;
        case Do::Tab:
            editor.kind = op.value;
            editor.Paint();
            break;
        case Do::Ribs:
            editor.matchRibs = op.value != 0;
            break;
        case Do::Mirror:
            editor.mirror = op.value != 0;
            break;
        case Do::Undo:
            undo("in the sequence");
            break;
        case Do::Redo:
            redo("in the sequence");
            break;
        }
        if (recorded) {
            Expected &e = track();
            e.steps.resize(e.done);
            e.steps.push_back({before[static_cast<std::size_t>(editor.kind)], editor.Now(editor.kind)});
            e.done = e.steps.size();
        }
        EXPECT_EQ(editor.history.CanUndo(editor.kind), track().done > 0);
        EXPECT_EQ(editor.history.CanRedo(editor.kind), track().done < track().steps.size());
    }

    // Then everything back and forth again, the shown kind first.
    for (const CanopyKind kind : {editor.kind, 1 - editor.kind}) {
        editor.kind = kind;
        editor.Paint();
        const std::size_t steps = track().steps.size();
        while (track().done > 0)
            undo("undoing all");
        EXPECT_FALSE(editor.history.CanUndo(kind));
        while (track().done < steps)
            redo("redoing all");
        EXPECT_FALSE(editor.history.CanRedo(kind));
    }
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
    {"tab switches keep each history",
     {Fill("1T", "RED"), Tab(kNineCell), Fill("9T", "GOL"), Ribs(true), Fill("5B", "KGR"), Tab(kSevenCell),
      Undo(), Tab(kNineCell), Undo(), Fill("1S", "TUR"), Tab(kSevenCell), Redo(), Clear()}},
    {"options", {Options("First"), Fill("2B", "RED"), Options("Second"), Undo(), Undo(), Redo()}},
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
    EXPECT_TRUE(editor.Fill("1T", Fabric("RED")));
    EXPECT_FALSE(editor.Fill("1T", Fabric("RED")));
    // A refused click (the background) and a pick on the palette fill nothing.
    const ClickExtras extras{nullptr, &editor.history, &editor.details};
    for (const auto &[x, y] : {std::pair{20, 40}, std::pair{196, 300}})
        EXPECT_FALSE(
            ClickClientArea(editor.set, kSevenCell, editor.surface, x, y, Fabric("GOL"), false, extras)
                .recorded);
    EXPECT_FALSE(editor.Options(""));
    EXPECT_TRUE(editor.Clear());
    EXPECT_FALSE(editor.Clear());
    EXPECT_EQ(editor.history.UndoCount(kSevenCell), 2u);
    // Commit without a Begin of that kind, and kinds that do not exist, record and undo nothing.
    EXPECT_FALSE(editor.history.Commit(kNineCell, editor.set, editor.details));
    EXPECT_FALSE(editor.history.Commit(2, editor.set, editor.details));
    EXPECT_FALSE(editor.history.Undo(2, editor.set, editor.details));
    EXPECT_FALSE(editor.history.CanRedo(-1));
}

TEST(DesignHistory, KeepsTheLastThousandStepsOfEachKind)
{
    Editor editor;
    ASSERT_TRUE(editor.Fill("2T", Fabric("GOL")));
    const Saved afterFirst = editor.Now(kSevenCell);
    for (std::size_t i = 0; i < CDesignHistory::kDepth; ++i)
        ASSERT_TRUE(editor.Fill("2T", Fabric(i % 2 ? "GOL" : "RED")));
    EXPECT_EQ(editor.history.UndoCount(kSevenCell), CDesignHistory::kDepth);
    for (std::size_t i = 0; i < CDesignHistory::kDepth; ++i)
        ASSERT_TRUE(editor.Undo());
    EXPECT_FALSE(editor.history.CanUndo(kSevenCell));
    EXPECT_TRUE(editor.Now(kSevenCell) == afterFirst);
}

} // namespace
