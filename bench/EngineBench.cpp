#include "ClickFills.h"
#include "Ratios.h"
#include "engine/CanopySet.h"
#include "support/PanelRows.h"
#include "support/ReferenceFill.h"

#include <benchmark/benchmark.h>

#ifdef TOVRILA_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 677;
constexpr int kHeight = 345;
constexpr int kOriginX = 10;
constexpr int kOriginY = 13;
constexpr COLORREF kWindow = MakeColour(240, 240, 240);
constexpr COLORREF kColours[2] = {MakeColour(215, 0, 24), MakeColour(0, 55, 239)};

RasterSurface WindowSurface()
{
    RasterSurface s(kWidth, kHeight);
    s.FillRect({0, 0, kWidth, kHeight}, kWindow);
    return s;
}

// The region a fill benchmark works on: a seed, and the bounding box of the area it floods.
struct Region {
    RasterSurface surface = WindowSurface();
    int seedX = 0;
    int seedY = 0;
    Rect box;
    int pixels = 0;
    bool checked = false;
    bool same = false;
};

Rect MeasureRegion(Region &r)
{
    RasterSurface probe = r.surface;
    const COLORREF marker = MakeColour(1, 2, 3);
    probe.SelectObject(MakeBrush(marker));
    probe.FloodFill(r.seedX, r.seedY, kBlack);
    Rect box{probe.Width(), probe.Height(), 0, 0};
    for (int y = 0; y < probe.Height(); ++y)
        for (int x = 0; x < probe.Width(); ++x)
            if (probe.GetPixel(x, y) == marker) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
                ++r.pixels;
            }
    return box;
}

#ifdef TOVRILA_WITH_OPENCV
// The same pixels seen as one 32-bit integer each. Every region benchmarked holds one value, so OpenCV's
// fill of the pixels equal to the seed covers exactly the area that the border-bounded fill covers.
void OpenCvFill(RasterSurface &s, int x, int y, COLORREF colour)
{
    cv::Mat pixels(s.Height(), s.Width(), CV_32SC1, s.Bits());
    cv::floodFill(pixels, cv::Point(x, y), cv::Scalar(static_cast<int>(PixelFromColour(colour))), nullptr,
                  cv::Scalar(0), cv::Scalar(0), 4);
}
#endif

// Whether the fill, the plain reference fill and OpenCV's (where built in) paint the same pixels here.
bool SamePixelSets(Region &r)
{
    if (!r.checked) {
        const COLORREF marker = MakeColour(1, 2, 3);
        RasterSurface fast = r.surface, slow = r.surface;
        fast.SelectObject(MakeBrush(marker));
        fast.FloodFill(r.seedX, r.seedY, kBlack);
        ReferenceFill(slow, r.seedX, r.seedY, kBlack, marker);
        const std::size_t n = static_cast<std::size_t>(fast.Width()) * fast.Height();
        r.same = std::equal(fast.Bits(), fast.Bits() + n, slow.Bits());
#ifdef TOVRILA_WITH_OPENCV
        RasterSurface other = r.surface;
        OpenCvFill(other, r.seedX, r.seedY, marker);
        r.same = r.same && std::equal(fast.Bits(), fast.Bits() + n, other.Bits());
#endif
        r.checked = true;
    }
    return r.same;
}

// The inside of the seven-cell outer contour, before the inner lines split it: 44,913 pixels.
Region LargeRegion()
{
    const OutlineTable outline = SevenCellOutline();
    std::vector<OutlinePoint> contour;
    for (std::size_t i = 0; i < outline.size() && !(outline[i].x == -2 && outline[i].y == -2); ++i)
        contour.push_back(outline[i]);
    Region r;
    r.surface.MoveTo(kOriginX + contour[1].x, kOriginY + contour[1].y);
    for (std::size_t i = 2; i < contour.size(); ++i)
        r.surface.LineTo(kOriginX + contour[i].x, kOriginY + contour[i].y);
    r.seedX = kOriginX + 524;
    r.seedY = kOriginY + 73;
    r.box = MeasureRegion(r);
    return r;
}

// Rib 8 of the seven-cell canopy, as the first paint leaves it.
Region SmallRegion()
{
    Region r;
    CCanopySet set;
    set.DrawCanopy(r.surface, kSevenCell, kOriginX, kOriginY);
    const PanelRecord &rib = set.View(kSevenCell)->Panel(21);
    r.seedX = kOriginX + rib.seedX;
    r.seedY = kOriginY + rib.seedY;
    r.box = MeasureRegion(r);
    return r;
}

Region &Large()
{
    static Region r = LargeRegion();
    return r;
}
Region &Small()
{
    static Region r = SmallRegion();
    return r;
}

void Label(benchmark::State &state, const Region &r)
{
    state.counters["pixels"] = r.pixels;
    state.counters["box"] = (r.box.right - r.box.left) * (r.box.bottom - r.box.top);
    state.SetItemsProcessed(state.iterations() * r.pixels);
}

void FillScanline(benchmark::State &state, Region &r)
{
    if (!SamePixelSets(r))
        state.SkipWithError("the fills paint different pixels");
    int i = 0;
    for (auto _ : state) {
        r.surface.SelectObject(MakeBrush(kColours[++i & 1]));
        r.surface.FloodFill(r.seedX, r.seedY, kBlack);
        benchmark::ClobberMemory();
    }
    Label(state, r);
}

void FillReference(benchmark::State &state, Region &r)
{
    int i = 0;
    for (auto _ : state) {
        ReferenceFill(r.surface, r.seedX, r.seedY, kBlack, kColours[++i & 1]);
        benchmark::ClobberMemory();
    }
    Label(state, r);
}

// The memory floor: one copy of the region's bounding box.
void CopyBoundingBox(benchmark::State &state, Region &r)
{
    const int w = r.box.right - r.box.left, h = r.box.bottom - r.box.top;
    RasterSurface target(w, h);
    for (auto _ : state) {
        target.BitBlt(0, 0, w, h, r.surface, r.box.left, r.box.top);
        benchmark::ClobberMemory();
    }
    Label(state, r);
}

#ifdef TOVRILA_WITH_OPENCV
void FillOpenCv(benchmark::State &state, Region &r)
{
    if (!SamePixelSets(r))
        state.SkipWithError("the fills paint different pixels");
    int i = 0;
    for (auto _ : state) {
        OpenCvFill(r.surface, r.seedX, r.seedY, kColours[++i & 1]);
        benchmark::ClobberMemory();
    }
    Label(state, r);
}
BENCHMARK_CAPTURE(FillOpenCv, large, Large());
BENCHMARK_CAPTURE(FillOpenCv, small, Small());
#endif

// A region filled with the colour it already has, as the propagation along links does for all but the
// first panel of a cell: nothing changes, but every pixel is still visited, and none stops the fill.
void FillSameColour(benchmark::State &state, Region &r)
{
    r.surface.SelectObject(MakeBrush(kColours[0]));
    for (auto _ : state) {
        r.surface.FloodFill(r.seedX, r.seedY, kBlack);
        benchmark::ClobberMemory();
    }
    Label(state, r);
}

BENCHMARK_CAPTURE(FillScanline, large, Large());
BENCHMARK_CAPTURE(FillReference, large, Large());
BENCHMARK_CAPTURE(CopyBoundingBox, large, Large());
BENCHMARK_CAPTURE(FillScanline, small, Small());
BENCHMARK_CAPTURE(FillReference, small, Small());
BENCHMARK_CAPTURE(CopyBoundingBox, small, Small());
BENCHMARK_CAPTURE(FillSameColour, large, Large());
BENCHMARK_CAPTURE(FillSameColour, small, Small());

// One accepted click as the main window makes it, ribs following, on the seed of a seven-cell panel:
// the refusal runs, the fill, the read-back, the spread to the cell and the copies to the picture. The
// colours alternate, so every click changes the whole cell.
void ClickWithMatchRibs(benchmark::State &state, const char *panel)
{
    RasterSurface surface = WindowSurface();
    CCanopySet set;
    set.DrawCanopy(surface, kSevenCell, kOriginX, kOriginY);
    const PanelRecord &clicked = set.View(kSevenCell)->Panel(FindRowNamed(*set.View(kSevenCell), panel));
    int i = 0;
    for (auto _ : state) {
        const int filled = set.FillAt(surface, kSevenCell, kOriginX + clicked.seedX, kOriginY + clicked.seedY,
                                      kOriginX, kOriginY, kColours[++i & 1]);
        set.SyncColors(surface, kSevenCell, kOriginX, kOriginY, true);
        benchmark::DoNotOptimize(filled);
    }
}
// The top panel of the centre cell, a rib of it, and the biggest panel.
BENCHMARK_CAPTURE(ClickWithMatchRibs, 1T, "1T");
BENCHMARK_CAPTURE(ClickWithMatchRibs, 8R, " 8R");
BENCHMARK_CAPTURE(ClickWithMatchRibs, 3B, "3B");

// A redraw from the tables with every panel coloured.
void DrawDirty(benchmark::State &state)
{
    const CanopyKind kind = static_cast<CanopyKind>(state.range(0));
    RasterSurface surface = WindowSurface();
    CCanopySet set;
    CCanopyView &view = *set.View(kind);
    for (int row = 0; row < view.PanelCount(); ++row)
        view.SetPanelColour(row, kColours[row & 1]);
    // As after Clear or Open: the drawing area is erased, then the canopy is drawn from the tables.
    const Rect area{kDrawAreaLeft, kDrawAreaTop, kDrawAreaLeft + kDrawAreaWidth,
                    kDrawAreaTop + kDrawAreaHeight};
    for (auto _ : state) {
        surface.FillRect(area, kWindow);
        view.MarkDirty();
        set.DrawCanopy(surface, kind, kOriginX, kOriginY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawDirty)->Arg(kSevenCell)->Arg(kNineCell);

void DrawClean(benchmark::State &state)
{
    RasterSurface surface = WindowSurface();
    CCanopySet set;
    set.DrawCanopy(surface, kNineCell, kOriginX, kOriginY);
    for (auto _ : state) {
        set.DrawCanopy(surface, kNineCell, kOriginX, kOriginY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawClean);

// Shapes that defeat span fills: one-pixel corridors and scattered walls, n x n, white with black
// walls, the seed in the top left corner or, in the noise, the first open pixel from the centre.
enum Shape { kSerpentine, kComb, kNoise };

Region ShapeRegion(Shape shape, int n)
{
    Region r;
    r.surface = RasterSurface(n, n);
    RasterSurface &s = r.surface;
    s.FillRect({0, 0, n, n}, kWhite);
    switch (shape) {
    case kSerpentine:
        // Walls on every odd column, open alternately at the bottom and at the top: one corridor a pixel
        // wide, up and down the whole square.
        for (int x = 1; x < n; x += 2)
            s.FillRect({x, 0, x + 1, n}, kBlack), s.SetPixel(x, (x / 2) % 2 == 0 ? n - 1 : 0, kWhite);
        break;
    case kComb:
        // An open top row with a tooth a pixel wide hanging from every other pixel of it.
        for (int x = 1; x < n; x += 2)
            s.FillRect({x, 1, x + 1, n}, kBlack);
        break;
    case kNoise: {
        // A quarter of the pixels are walls, at random with a fixed seed.
        std::mt19937 random(20261222);
        std::bernoulli_distribution wall(0.25);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (wall(random))
                    s.SetPixel(x, y, kBlack);
        r.seedX = n / 2;
        r.seedY = n / 2;
        while (s.GetPixel(r.seedX, r.seedY) == kBlack)
            ++r.seedX;
        break;
    }
    }
    r.box = MeasureRegion(r);
    return r;
}

Region &ShapeOf(benchmark::State &state)
{
    static std::map<std::pair<int, int>, Region> regions;
    const auto key = std::pair{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    auto found = regions.find(key);
    if (found == regions.end())
        found = regions.emplace(key, ShapeRegion(static_cast<Shape>(key.first), key.second)).first;
    return found->second;
}

void FillShape(benchmark::State &state)
{
    Region &r = ShapeOf(state);
    FillScanline(state, r);
    // What the fill keeps for the next one, as a multiple of the surface's own pixel bytes.
    state.counters["scratch"] =
        static_cast<double>(r.surface.FillScratchBytes()) / (4.0 * r.surface.Width() * r.surface.Height());
}

const auto kShapeArgs = [](benchmark::internal::Benchmark *b) {
    b->ArgNames({"shape", "n"});
    for (const int shape : {kSerpentine, kComb, kNoise})
        for (const int n : {1024, 2048})
            b->Args({shape, n});
    b->Unit(benchmark::kMicrosecond);
};
BENCHMARK(FillShape)->Apply(kShapeArgs);

#ifdef TOVRILA_WITH_OPENCV
void FillShapeOpenCv(benchmark::State &state)
{
    FillOpenCv(state, ShapeOf(state));
}
BENCHMARK(FillShapeOpenCv)->Apply(kShapeArgs);
#endif

// The anchor of a click: the bare fills of the regions it changes, the clicked panel's and the rest of
// its cell's, once each.
void ClickFillsAlone(benchmark::State &state, const char *panel)
{
    RasterSurface surface = WindowSurface();
    CCanopySet set;
    set.DrawCanopy(surface, kSevenCell, kOriginX, kOriginY);
    const CCanopyView &view = *set.View(kSevenCell);
    const int row = FindRowNamed(view, panel);
    const PanelRecord &clicked = view.Panel(row);
    const auto seeds = ClickFillSeeds(view, row, kOriginX + clicked.seedX, kOriginY + clicked.seedY, kOriginX,
                                      kOriginY, true);
    TimeClickFills(state, surface, seeds, kColours[1], kColours[0]);
}
BENCHMARK_CAPTURE(ClickFillsAlone, 1T, "1T");
BENCHMARK_CAPTURE(ClickFillsAlone, 8R, " 8R");
BENCHMARK_CAPTURE(ClickFillsAlone, 3B, "3B");

} // namespace

int main(int argc, char **argv)
{
    std::vector<Ratio> ratios{
        {"FillScanline/large", "CopyBoundingBox/large"}, {"FillScanline/small", "CopyBoundingBox/small"},
        {"ClickWithMatchRibs/1T", "ClickFillsAlone/1T"}, {"ClickWithMatchRibs/8R", "ClickFillsAlone/8R"},
        {"ClickWithMatchRibs/3B", "ClickFillsAlone/3B"},
    };
    for (const char *region : {"large", "small"})
        ratios.push_back({std::string("FillScanline/") + region, std::string("FillOpenCv/") + region});
    for (const int shape : {kSerpentine, kComb, kNoise})
        for (const int n : {1024, 2048}) {
            const std::string args = "/shape:" + std::to_string(shape) + "/n:" + std::to_string(n);
            ratios.push_back({"FillShape" + args, "FillShapeOpenCv" + args});
        }
    return RunWithRatios(argc, argv, std::move(ratios));
}
