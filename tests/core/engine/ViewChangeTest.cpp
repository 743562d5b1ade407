#include "engine/ViewChange.h"

#include "engine/CanopySet.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kX = 10, kY = 13; // the drawing origin, as the window draws it
constexpr COLORREF kRed = MakeColour(215, 0, 24);
constexpr COLORREF kBlue = MakeColour(0, 55, 239);
constexpr COLORREF kGold = MakeColour(255, 200, 0);

struct Canopy {
    CCanopySet set;
    RasterSurface surface{677, 345};
    CCanopyView &view = *set.View(kSevenCell);

    Canopy()
    {
        surface.FillRect({0, 0, 677, 345}, MakeColour(240, 240, 240));
        set.DrawCanopy(surface, kSevenCell, kX, kY);
    }
    int Row(const char *name) const
    {
        for (int row = 0; row < view.PanelCount(); ++row)
            if (std::strncmp(view.Panel(row).name, name, 4) == 0)
                return row;
        return -1;
    }
    // A click on the panel's seed, as the window makes it.
    void Click(const char *panel, COLORREF colour, bool ribs)
    {
        const PanelRecord &p = view.Panel(Row(panel));
        ASSERT_EQ(set.FillAt(surface, kSevenCell, kX + p.seedX, kY + p.seedY, kX, kY, colour), 0) << panel;
        set.SyncColors(surface, kSevenCell, kX, kY, ribs);
    }
    std::vector<std::uint32_t> Picture() const
    {
        const RasterSurface &p = *view.Picture();
        return {p.Bits(), p.Bits() + p.Width() * p.Height()};
    }
    std::vector<COLORREF> Colours() const
    {
        std::vector<COLORREF> colours;
        for (int row = 0; row < view.PanelCount(); ++row)
            colours.push_back(view.Panel(row).colour);
        return colours;
    }
};

// The runs of a row whose pixels went from one word to one other, as few as there can be.
std::size_t ChangedRuns(const std::vector<std::uint32_t> &was, const std::vector<std::uint32_t> &now,
                        int width)
{
    std::size_t runs = 0;
    for (std::size_t i = 0; i < was.size(); ++i) {
        if (was[i] == now[i])
            continue;
        const bool goesOn =
            i % static_cast<std::size_t>(width) != 0 && was[i - 1] == was[i] && now[i - 1] == now[i];
        runs += !goesOn;
    }
    return runs;
}

// What a step records is looked for in the runs the fills painted alone: it must still be every pixel
// that changed, given back exactly both ways, and hold no more than the runs that changed, however the
// written runs lie: a panel around another one, panels far apart, a region painted twice, more runs than
// the view keeps apart, a whole drawing under a fill.
TEST(ViewChange, RecordsExactlyTheRunsTheFillsChangedAndGivesThemBack)
{
    struct Case {
        const char *what;
        std::function<void(Canopy &)> act;
        bool changes = true;
    };
    const Case cases[] = {
        {"a panel around another, its rows in two runs", [](Canopy &c) { c.Click("1T", kRed, false); }},
        {"a cell with the ribs following, its panels far apart",
         [](Canopy &c) { c.Click("1T", kRed, true); }},
        {"a stabiliser panel", [](Canopy &c) { c.Click("1S", kBlue, false); }},
        {"one region painted twice, then another",
         [](Canopy &c) {
             c.Click("2T", kRed, false);
             c.Click("2T", kBlue, false);
             c.Click("3B", kGold, true);
         }},
        {"more runs than the view keeps apart, the first ones written once",
         [](Canopy &c) {
             for (int row = 0; row < c.view.PanelCount(); ++row)
                 c.Click(c.view.Panel(row).name, kBlue, false);
             for (int i = 0; i < 90; ++i)
                 c.Click("1T", i % 2 ? kGold : kRed, false);
         }},
        {"the whole drawing again under a fill",
         [](Canopy &c) {
             c.view.ResetColors();
             c.set.DrawCanopy(c.surface, kSevenCell, kX, kY);
             c.Click("4T", kGold, true);
         }},
        {"a pixel written twice in the step, the first word it held kept",
         [](Canopy &c) {
             c.Click("1B", kRed, false);
             c.Click("1B", kBlue, false);
             c.Click("2B", kRed, false);
         }},
        {"a region painted in the colour it has", [](Canopy &c) { c.Click("1B", kGold, false); }, false},
        {"a region painted and given its colour back in the step",
         [](Canopy &c) {
             c.Click("1B", kRed, false);
             c.Click("1B", kGold, false);
         },
         false},
    };
    for (const Case &c : cases) {
        Canopy canopy;
        canopy.Click("1B", kGold, false); // a drawing that is not all white
        CViewCopy copy;
        copy.Follow(canopy.view);
        const std::vector<std::uint32_t> before = canopy.Picture();
        const std::vector<COLORREF> coloursBefore = canopy.Colours();
        c.act(canopy);
        const std::vector<std::uint32_t> after = canopy.Picture();
        const std::vector<COLORREF> coloursAfter = canopy.Colours();
        ASSERT_EQ(before != after, c.changes) << c.what;

        const CViewChange change = copy.Record(canopy.view);
        const std::size_t runs =
            (change.Bytes() - change.Colours().capacity() * sizeof(CViewChange::ColourChange)) /
            sizeof(CViewChange::PixelRun);
        EXPECT_EQ(runs, ChangedRuns(before, after, kDrawAreaWidth)) << c.what;

        change.Undo(canopy.view);
        EXPECT_TRUE(canopy.Picture() == before) << c.what << ": undone";
        EXPECT_EQ(canopy.Colours(), coloursBefore) << c.what;
        change.Redo(canopy.view);
        EXPECT_TRUE(canopy.Picture() == after) << c.what << ": done again";
        EXPECT_EQ(canopy.Colours(), coloursAfter) << c.what;

        // The copy followed the undo and the redo: nothing more is found, and a further step starts from
        // the picture as it now is.
        EXPECT_TRUE(copy.Record(canopy.view).Empty()) << c.what;
        canopy.Click("2B", kRed, false);
        const CViewChange next = copy.Record(canopy.view);
        next.Undo(canopy.view);
        EXPECT_TRUE(canopy.Picture() == after) << c.what << ": the next step undone";
    }
}

} // namespace
