#include "engine/CanopySet.h"
#include "support/ReferenceFill.h"

#include <benchmark/benchmark.h>

#ifdef TOVRILA_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <cstring>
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
};

Rect MeasureRegion(Region &r)
{
    RasterSurface probe = r.surface;
    const COLORREF marker = MakeColour(1, 2, 3);
    probe.SelectObject(MakeBrush(marker));
    probe.FloodFill(r.seedX, r.seedY, kBlack);
    Rect box{kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (probe.GetPixel(x, y) == marker) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
                ++r.pixels;
            }
    return box;
}

// The inside of the seven-cell outer contour, before the inner lines split it: about 60,000 pixels.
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
}

void FillScanline(benchmark::State &state, Region &r)
{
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
// The same pixels seen as one 32-bit integer each. Both regions hold one value, so OpenCV's fill of the
// pixels equal to the seed covers exactly the area that the border-bounded fill covers.
void FillOpenCv(benchmark::State &state, Region &r)
{
    cv::Mat pixels(kHeight, kWidth, CV_32SC1, r.surface.Bits());
    int i = 0;
    for (auto _ : state) {
        const int value = static_cast<int>(PixelFromColour(kColours[++i & 1]));
        cv::floodFill(pixels, cv::Point(r.seedX, r.seedY), cv::Scalar(value), nullptr, cv::Scalar(0),
                      cv::Scalar(0), 4);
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

// One accepted click as the main window makes it: the top panel of the centre cell, the whole cell
// following it.
void ClickWithMatchRibs(benchmark::State &state)
{
    RasterSurface surface = WindowSurface();
    CCanopySet set;
    set.DrawCanopy(surface, kSevenCell, kOriginX, kOriginY);
    const PanelRecord &top = set.View(kSevenCell)->Panel(0);
    int i = 0;
    for (auto _ : state) {
        const int filled = set.FillAt(surface, kSevenCell, kOriginX + top.seedX, kOriginY + top.seedY,
                                      kOriginX, kOriginY, kColours[++i & 1]);
        set.SyncColors(surface, kSevenCell, kOriginX, kOriginY, true);
        benchmark::DoNotOptimize(filled);
    }
}
BENCHMARK(ClickWithMatchRibs);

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

} // namespace
