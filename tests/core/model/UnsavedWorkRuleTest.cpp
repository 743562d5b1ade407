#include "canopy/FabricPalette.h"
#include "designfile/DesignFile.h"
#include "model/CanopyDesign.h"
#include "support/ClientSeeds.h"
#include "support/PaletteSnapshot.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The open design follows what a Save would write from what each action changed. Beside it this test
// keeps the rule the plain way: each kind's record of its last Save or Open as the bytes that Save
// wrote, taken back and made again with the steps as the history does, and unsaved work is a kind worked
// on whose file, written now, differs from those bytes. Seeded sequences of the user's actions are run
// on the design and after each one both answers must agree.

struct PlainRecord {
    bool worked = false;
    std::string path;
    std::string bytes;
};

struct PlainStep {
    CanopyKind kind;
    bool workedBefore;
    bool file;
    PlainRecord before;
    PlainRecord after;
};

class PlainRule
{
public:
    explicit PlainRule(const CCanopyDesign &design)
    {
        for (const CanopyKind kind : {kSevenCell, kNineCell})
            records[kind].bytes = EncodeDesignFile(kind, design.Details(), design.Canopies());
    }

    bool Unsaved(const CCanopyDesign &design, CanopyKind kind) const
    {
        const PlainRecord &r = records[static_cast<std::size_t>(kind)];
        return r.worked && EncodeDesignFile(kind, design.Details(), design.Canopies()) != r.bytes;
    }

    // A step was kept: a fill, Clear, the details, or with `opened` an Open.
    void Step(const CCanopyDesign &design, CanopyKind kind, bool opened, const std::string &path)
    {
        PlainRecord &r = records[static_cast<std::size_t>(kind)];
        PlainStep step{kind, r.worked, opened, r, r};
        if (opened)
            step.after = {true, path, EncodeDesignFile(kind, design.Details(), design.Canopies())};
        step.after.worked = true;
        steps.resize(done);
        steps.push_back(step);
        done = steps.size();
        r = step.after;
    }
    void Undo()
    {
        const PlainStep &step = steps[--done];
        PlainRecord &r = records[static_cast<std::size_t>(step.kind)];
        if (step.file)
            r = step.before;
        r.worked = step.workedBefore || !r.path.empty();
    }
    void Redo()
    {
        const PlainStep &step = steps[done++];
        PlainRecord &r = records[static_cast<std::size_t>(step.kind)];
        if (step.file)
            r = step.after;
        r.worked = true;
    }
    void Saved(const CCanopyDesign &design, CanopyKind kind, const std::string &path)
    {
        records[static_cast<std::size_t>(kind)] = {
            true, path, EncodeDesignFile(kind, design.Details(), design.Canopies())};
    }
    void Recovered(const RecoveryCopy &copy)
    {
        const CCanopySet white;
        for (const CanopyKind kind : {kSevenCell, kNineCell}) {
            const auto k = static_cast<std::size_t>(kind);
            records[k] = {copy.unsaved[k], copy.files[k], EncodeDesignFile(kind, OrderDetails(), white)};
        }
        steps.clear();
        done = 0;
    }

private:
    std::array<PlainRecord, 2> records;
    std::vector<PlainStep> steps;
    std::size_t done = 0;
};

// Colours in hand: fabrics, colours within a fabric's reach that a Save names by the same code, and
// colours of no fabric, which a Save names by the first one's code.
COLORREF SomeColour(std::mt19937 &random)
{
    const int row = static_cast<int>(random() % kPaletteRows);
    const COLORREF fabric = FabricPalette[row].colour;
    switch (random() % 4) {
    case 0:
        return MakeColour(static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                          static_cast<int>(random() % 256));
    case 1:
        return MakeColour(RedOf(fabric) ^ 7, GreenOf(fabric) ^ 3, BlueOf(fabric));
    default:
        return fabric;
    }
}

// Details that differ, that are equal, and two whose fields differ while the file holds the same bytes.
OrderDetails SomeDetails(std::mt19937 &random)
{
    OrderDetails d;
    switch (random() % 6) {
    case 0:
        break;
    case 1:
        d.name = "Corvina 190";
        break;
    case 2:
        d.name = "Lark";
        d.comment = "two\r\nlines";
        break;
    case 3:
        d.name = "a\nSize: b";
        break;
    case 4:
        d.name = "a";
        d.size = "b\nSize: ";
        break;
    default:
        d.name = "Lark";
        d.linesIndex = 2;
        break;
    }
    return d;
}

// Moves every fabric's colour a little, as sampling a palette picture of other shades does; a colour
// the design holds may then be named by another code.
void ShiftPalette(std::mt19937 &random)
{
    for (int row = 0; row < kPaletteRows; ++row) {
        const COLORREF c = FabricPalette[row].colour;
        const int step = static_cast<int>(random() % 40) - 20;
        const auto shift = [step](int v) { return std::clamp(v + step, 0, 255); };
        FabricPalette[row].colour = MakeColour(shift(RedOf(c)), shift(GreenOf(c)), shift(BlueOf(c)));
    }
}

class UnsavedWorkRule : public ::testing::TestWithParam<unsigned>
{
};

TEST_P(UnsavedWorkRule, FollowsWhatASaveWouldWrite)
{
    const PaletteSnapshot palette;
    std::mt19937 random(GetParam());
    CCanopyDesign design;
    PlainRule plain(design);
    std::vector<std::string> files = {
        "7-cell canopy\r\nName: D1\r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n"
        "  Top:\r\n2T: GOL\r\n\r\n  Slider:\r\nSL: NBL\r\n",
        "9-cell canopy\r\nName: N9\r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n"
        "  Top:\r\n5T: LEM\r\n\r\n  Stabilizers:\r\n2S: RED\r\n",
    };
    const char *const paths[] = {"d1.dsn", "n9.dsn", "third.dsn"};
    std::string done;

    for (int i = 0; i < 600; ++i) {
        const CanopyKind shown = design.ShownKind();
        const std::size_t undoable = design.History().UndoCount();
        switch (random() % 16) {
        case 0:
        case 1:
            design.PickColour(SomeColour(random));
            done = "pick";
            break;
        case 2:
        case 3:
        case 4:
        case 5: {
            // A click on a panel's seed mostly, now and then anywhere in the drawing area.
            const CCanopyView &view = *design.Canopies().View(shown);
            const PanelRecord &panel = view.Panel(static_cast<int>(random() % view.PanelCount()));
            const bool anywhere = random() % 5 == 0;
            const int x =
                anywhere ? kDrawRect.left + static_cast<int>(random() % kDrawAreaWidth) : SeedX(panel);
            const int y =
                anywhere ? kDrawRect.top + static_cast<int>(random() % kDrawAreaHeight) : SeedY(panel);
            if (design.Click(x, y).recorded)
                plain.Step(design, shown, false, {});
            done = "click";
            break;
        }
        case 6:
            if (design.Clear())
                plain.Step(design, shown, false, {});
            done = "clear";
            break;
        case 7:
        case 8:
            if (design.Undo())
                plain.Undo();
            done = "undo";
            break;
        case 9:
            if (design.Redo())
                plain.Redo();
            done = "redo";
            break;
        case 10: {
            const std::string path = paths[random() % 3];
            files.push_back(design.SaveBytes());
            design.Saved(shown, path);
            plain.Saved(design, shown, path);
            done = "save";
            break;
        }
        case 11: {
            const std::string path = paths[random() % 3];
            const CanopyKind opened = design.Open(files[random() % files.size()], path);
            if (opened >= 0 && design.History().UndoCount() != undoable)
                plain.Step(design, opened, true, path);
            done = "open";
            break;
        }
        case 12:
            if (design.SetDetails(SomeDetails(random)))
                plain.Step(design, shown, false, {});
            done = "options";
            break;
        case 13:
            design.ShowKind(static_cast<CanopyKind>(random() % 2));
            design.SetMatchRibs(random() % 2 == 0);
            design.SetMirror(random() % 3 == 0);
            done = "tab, ribs and mirror";
            break;
        case 14:
            if (random() % 4 == 0) {
                ShiftPalette(random);
                done = "palette";
                break;
            }
            [[fallthrough]];
        default:
            if (random() % 8 == 0) {
                RecoveryCopy copy;
                copy.shownKind = static_cast<CanopyKind>(random() % 2);
                copy.unsaved = {random() % 2 == 0, random() % 2 == 0};
                copy.files = {random() % 2 ? std::string("d1.dsn") : std::string(), std::string()};
                copy.details = SomeDetails(random);
                for (const CanopyKind kind : {kSevenCell, kNineCell})
                    for (int row = 0; row < design.Canopies().View(kind)->PanelCount(); ++row)
                        copy.colours[static_cast<std::size_t>(kind)].push_back(SomeColour(random));
                design.Recover(copy);
                plain.Recovered(copy);
                done = "recover";
            } else {
                done = "nothing";
            }
            break;
        }
        for (const CanopyKind kind : {kSevenCell, kNineCell})
            ASSERT_EQ(design.HoldsUnsavedWork(kind), plain.Unsaved(design, kind))
                << "step " << i << " (" << done << "), kind " << kind;
        EXPECT_FALSE(design.HoldsUnsavedWork(-1));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, UnsavedWorkRule, ::testing::Values(1u, 7u, 1234u, 20240601u, 99991u));

// Work taken back to the state of the last Save holds nothing unsaved, however many steps it took.
TEST(UnsavedWorkRule, UndoneBackToTheSaveLeavesNothingUnsaved)
{
    CCanopyDesign design;
    const CCanopyView &view = *design.Canopies().View(kSevenCell);
    design.PickColour(FabricPalette[3].colour);
    design.Click(SeedX(view.Panel(0)), SeedY(view.Panel(0)));
    design.Saved(kSevenCell, "saved.dsn");
    ASSERT_FALSE(design.HoldsUnsavedWork(kSevenCell));
    for (int row = 0; row < view.PanelCount(); ++row) {
        design.PickColour(FabricPalette[row % kPaletteRows].colour);
        design.Click(SeedX(view.Panel(row)), SeedY(view.Panel(row)));
    }
    OrderDetails named;
    named.name = "Corvina";
    design.SetDetails(named);
    ASSERT_TRUE(design.HoldsUnsavedWork(kSevenCell));
    while (design.History().UndoCount() > 1)
        design.Undo();
    EXPECT_FALSE(design.HoldsUnsavedWork(kSevenCell));
    design.Redo();
    EXPECT_TRUE(design.HoldsUnsavedWork(kSevenCell));
}

} // namespace
