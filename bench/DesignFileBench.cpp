#include "canopy/FabricPalette.h"
#include "design/DesignFile.h"
#include "engine/CanopySet.h"

#include <benchmark/benchmark.h>
#include <sstream>
#include <string>

namespace {

// A nine-cell design with every panel coloured and every order text filled: the largest file there is.
struct NineCellDesign {
    NineCellDesign()
    {
        CCanopyView &view = *canopies.View(kNineCell);
        for (int row = 0; row < view.PanelCount(); ++row)
            view.SetPanelColour(row, FabricPalette[(row * 7) % kPaletteRows].colour);
        details.name = "TOVRILA 9";
        details.size = "150";
        details.links = "3,5\" links";
        details.lines = "Microline 825 ";
        details.comment = "Deliver by May\r\nSlider in the colours of the top\r\nThank you";
    }

    CCanopySet canopies;
    OrderDetails details;
};

void BM_WriteNineCellDesign(benchmark::State &state)
{
    const NineCellDesign design;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out(std::ios::binary);
        WriteDesignFile(out, kNineCell, design.details, design.canopies);
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteNineCellDesign);

void BM_ReadNineCellDesign(benchmark::State &state)
{
    const NineCellDesign design;
    const std::string file = EncodeDesignFile(kNineCell, design.details, design.canopies);
    CCanopySet canopies;
    OrderDetails details;
    for (auto _ : state) {
        std::istringstream in(file, std::ios::binary);
        benchmark::DoNotOptimize(ReadDesignFile(in, details, canopies));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadNineCellDesign);

} // namespace
