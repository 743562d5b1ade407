#include "engine/CanopySet.h"
#include "window/DesignHistory.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr int kOriginX = 10;
constexpr int kOriginY = 13;
constexpr COLORREF kColours[2] = {MakeColour(215, 0, 24), MakeColour(0, 55, 239)};

// The seven-cell canopy drawn on a window-coloured client area, as the window shows it.
struct Design {
    CCanopySet set;
    OrderDetails details;
    RasterSurface surface{677, 345};
    CDesignHistory history;

    Design()
    {
        surface.FillRect({0, 0, surface.Width(), surface.Height()}, MakeColour(240, 240, 240));
        set.DrawCanopy(surface, kSevenCell, kOriginX, kOriginY);
    }
    const PanelRecord &Panel(const char *name) const
    {
        const CCanopyView &view = *set.View(kSevenCell);
        for (int row = 0; row < view.PanelCount(); ++row)
            if (std::strcmp(view.Panel(row).name, name) == 0)
                return view.Panel(row);
        return view.Panel(0);
    }
    void Fill(const char *name, COLORREF colour, bool matchRibs)
    {
        const PanelRecord &p = Panel(name);
        history.Begin(kSevenCell, set, details);
        if (set.FillAt(surface, kSevenCell, kOriginX + p.seedX, kOriginY + p.seedY, kOriginX, kOriginY,
                       colour) == 0)
            set.SyncColors(surface, kSevenCell, kOriginX, kOriginY, matchRibs);
        history.Commit(kSevenCell, set, details);
    }
};

// One recorded click, alternating two colours so every step changes its pixels. The counter is the
// memory each step holds; the picture it is taken from is 542 x 185 x 4 = 401,080 bytes.
void RecordFill(benchmark::State &state, const char *panel, bool matchRibs)
{
    Design design;
    std::size_t steps = 0;
    for (auto _ : state) {
        design.Fill(panel, kColours[steps % 2], matchRibs);
        ++steps;
        if (design.history.UndoCount(kSevenCell) == CDesignHistory::kDepth) {
            state.PauseTiming();
            design.history = CDesignHistory();
            state.ResumeTiming();
        }
    }
    design.history = CDesignHistory();
    design.Fill(panel, kColours[steps % 2], matchRibs);
    const std::size_t before = design.history.Bytes(kSevenCell);
    design.Fill(panel, kColours[(steps + 1) % 2], matchRibs);
    state.counters["bytes_per_step"] = static_cast<double>(design.history.Bytes(kSevenCell) - before);
}

// The anchors: the same fills with no history, so the difference is what recording costs.
void FillUnrecorded(benchmark::State &state, bool matchRibs)
{
    Design design;
    const PanelRecord &p = design.Panel("1T");
    std::size_t steps = 0;
    for (auto _ : state) {
        design.set.FillAt(design.surface, kSevenCell, kOriginX + p.seedX, kOriginY + p.seedY, kOriginX,
                          kOriginY, kColours[steps++ % 2]);
        design.set.SyncColors(design.surface, kSevenCell, kOriginX, kOriginY, matchRibs);
    }
}

void BM_FillPanelUnrecorded(benchmark::State &state)
{
    FillUnrecorded(state, false);
}
void BM_FillCellUnrecorded(benchmark::State &state)
{
    FillUnrecorded(state, true);
}

void BM_RecordRib(benchmark::State &state)
{
    RecordFill(state, " 8R", false);
}
void BM_RecordPanel(benchmark::State &state)
{
    RecordFill(state, "1T", false);
}
void BM_RecordCell(benchmark::State &state)
{
    RecordFill(state, "1T", true);
}

// Clear of a canopy whose every panel is coloured: the largest step a user makes.
void BM_RecordClear(benchmark::State &state)
{
    Design design;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        design.history = CDesignHistory();
        const CCanopyView &view = *design.set.View(kSevenCell);
        for (int row = 0; row < view.PanelCount(); ++row)
            design.Fill(view.Panel(row).name, kColours[row % 2], false);
        const std::size_t filled = design.history.Bytes(kSevenCell);
        state.ResumeTiming();
        design.history.Begin(kSevenCell, design.set, design.details);
        design.set.ResetColors(kSevenCell);
        design.surface.FillRect({10, 33, 552, 218}, MakeColour(240, 240, 240));
        design.set.DrawCanopy(design.surface, kSevenCell, kOriginX, kOriginY);
        design.history.Commit(kSevenCell, design.set, design.details);
        bytes = design.history.Bytes(kSevenCell) - filled;
    }
    state.counters["bytes_per_step"] = static_cast<double>(bytes);
}

// Undo and redo of a panel fill: the pixels go back into the picture.
void BM_UndoRedoPanel(benchmark::State &state)
{
    Design design;
    design.Fill("1T", kColours[0], false);
    for (auto _ : state) {
        design.history.Undo(kSevenCell, design.set, design.details);
        design.history.Redo(kSevenCell, design.set, design.details);
    }
}

} // namespace

BENCHMARK(BM_FillPanelUnrecorded);
BENCHMARK(BM_FillCellUnrecorded);
BENCHMARK(BM_RecordRib);
BENCHMARK(BM_RecordPanel);
BENCHMARK(BM_RecordCell);
BENCHMARK(BM_RecordClear);
BENCHMARK(BM_UndoRedoPanel);
