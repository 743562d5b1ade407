#include "engine/CanopySet.h"
#include "model/CanopyDesign.h"
#include "model/ClientLayout.h"
#include "model/ClientPainting.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

constexpr COLORREF kColours[2] = {MakeColour(215, 0, 24), MakeColour(0, 55, 239)};

const PanelRecord &Panel(const CCanopyDesign &design, const char *name)
{
    const CCanopyView &view = *design.Canopies().View(kSevenCell);
    for (int row = 0; row < view.PanelCount(); ++row)
        if (std::strcmp(view.Panel(row).name, name) == 0)
            return view.Panel(row);
    return view.Panel(0);
}

// A click on the panel's seed of the seven-cell canopy with the colour in hand, as the window makes it.
void Fill(CCanopyDesign &design, const char *name, COLORREF colour)
{
    const PanelRecord &p = Panel(design, name);
    design.PickColour(colour);
    design.Click(kOriginX + p.seedX, kOriginY + p.seedY);
}

std::unique_ptr<CCanopyDesign> Fresh(bool matchRibs)
{
    auto design = std::make_unique<CCanopyDesign>();
    design->SetMatchRibs(matchRibs);
    return design;
}

// One recorded click, alternating two colours so every step changes its pixels. The colour is picked
// outside the timed part, as in the window's benchmark of a click: the clock around the click alone
// times it, since pausing the benchmark's timer costs more than a click's record. The counter is the
// memory each step holds; the picture it is taken from is 542 x 185 x 4 = 401,080 bytes.
void RecordFill(benchmark::State &state, const char *panel, bool matchRibs)
{
    std::unique_ptr<CCanopyDesign> design = Fresh(matchRibs);
    const int x = kOriginX + Panel(*design, panel).seedX, y = kOriginY + Panel(*design, panel).seedY;
    std::size_t steps = 0;
    for (auto _ : state) {
        design->PickColour(kColours[steps % 2]);
        const auto start = std::chrono::steady_clock::now();
        design->Click(x, y);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        ++steps;
        if (design->History().UndoCount() == CDesignHistory::kDepth)
            design = Fresh(matchRibs);
    }
    design = Fresh(matchRibs);
    Fill(*design, panel, kColours[steps % 2]);
    const std::size_t before = design->History().Bytes();
    Fill(*design, panel, kColours[(steps + 1) % 2]);
    state.counters["bytes_per_step"] = static_cast<double>(design->History().Bytes() - before);
}

// The anchors: the same fills with no history, so the difference is what recording costs.
void FillUnrecorded(benchmark::State &state, bool matchRibs)
{
    CCanopySet set;
    RasterSurface surface = MakeClientSurface();
    set.DrawCanopy(surface, kSevenCell, kOriginX, kOriginY);
    const PanelRecord &p = set.View(kSevenCell)->Panel(0);
    std::size_t steps = 0;
    for (auto _ : state) {
        set.FillAt(surface, kSevenCell, kOriginX + p.seedX, kOriginY + p.seedY, kOriginX, kOriginY,
                   kColours[steps++ % 2]);
        set.SyncColors(surface, kSevenCell, kOriginX, kOriginY, matchRibs);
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
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto design = std::make_unique<CCanopyDesign>();
        const CCanopyView &view = *design->Canopies().View(kSevenCell);
        for (int row = 0; row < view.PanelCount(); ++row)
            Fill(*design, view.Panel(row).name, kColours[row % 2]);
        const std::size_t filled = design->History().Bytes();
        state.ResumeTiming();
        design->Clear();
        state.PauseTiming();
        bytes = design->History().Bytes() - filled;
        design.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_step"] = static_cast<double>(bytes);
}

// Undo and redo of a panel fill: the pixels go back into the picture and onto the window surface.
void BM_UndoRedoPanel(benchmark::State &state)
{
    CCanopyDesign design;
    Fill(design, "1T", kColours[0]);
    for (auto _ : state) {
        design.Undo();
        design.Redo();
    }
}

} // namespace

BENCHMARK(BM_FillPanelUnrecorded);
BENCHMARK(BM_FillCellUnrecorded);
BENCHMARK(BM_RecordRib)->UseManualTime();
BENCHMARK(BM_RecordPanel)->UseManualTime();
BENCHMARK(BM_RecordCell)->UseManualTime();
BENCHMARK(BM_RecordClear);
BENCHMARK(BM_UndoRedoPanel);
