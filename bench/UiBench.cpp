#include "ClickFills.h"
#include "Ratios.h"
#include "app/ClientArea.h"
#include "app/FlightArea.h"
#include "app/FlightWindow.h"
#include "app/MainDlg.h"
#include "app/NoDialogs.h"
#include "canopy/FabricPalette.h"
#include "engine/CanopySet.h"
#include "model/WindowColours.h"
#include "picture/PictureTexts.h"
#include "shell/FlightPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

// The paint the window runs when its whole client area was invalidated: frames, swatch, legend,
// palette picture and the canopy restored from its picture.
void PaintClientArea(benchmark::State &state)
{
    NoDialogs dialogs;
    CMainDlg window(dialogs);
    auto &client = static_cast<ClientArea &>(*window.Client());
    client.PaintPending();
    const Rect all{0, 0, 677, 345};
    for (auto _ : state) {
        client.Invalidate(all, false);
        client.PaintPending();
    }
}
BENCHMARK(PaintClientArea);

// The anchor of the paint: one copy of the whole client area.
void BlitClientArea(benchmark::State &state)
{
    RasterSurface from(677, 345), to(677, 345);
    for (auto _ : state) {
        to.BitBlt(0, 0, 677, 345, from, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BlitClientArea);

constexpr int kClickX = 10 + 314, kClickY = 13 + 51; // the top panel of the centre cell
constexpr COLORREF kPicks[2] = {MakeColour(215, 0, 24), MakeColour(0, 130, 125)};

// A release on the top panel of the centre cell, as the window handles it, with ribs following their
// cell (1) or not (0): the refusal tests, the fill, the read-back, the spread, the copies to the picture
// and the undo record. The colour in hand is picked outside the timed part. The click alone is timed
// by the clock around it: pausing the benchmark's timer reads the thread's processor clock through the
// kernel, and about 0.4 microseconds of that fell inside the time of every click.
void ClickPanel(benchmark::State &state)
{
    NoDialogs dialogs;
    CMainDlg window(dialogs);
    static_cast<ClientArea &>(*window.Client()).PaintPending();
    if (state.range(0) != 0)
        window.OnMatchRibs();
    const int picks[2][2] = {{196, 300}, {109, 300}}; // red and turquoise swatches
    int i = 0;
    for (auto _ : state) {
        ++i;
        window.OnLButtonUp(picks[i & 1][0], picks[i & 1][1]);
        const auto start = std::chrono::steady_clock::now();
        window.OnLButtonUp(kClickX, kClickY);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(ClickPanel)->Arg(0)->Arg(1)->UseManualTime();

// The anchor of a click: the bare fills of the regions it changes, on the same drawing, alternating colours
// as the click does; ribs following their cell (1) or not (0).
void ClickFills(benchmark::State &state)
{
    RasterSurface surface(677, 345);
    surface.FillRect({0, 0, 677, 345}, kWindowColour);
    CCanopySet set;
    set.DrawCanopy(surface, kSevenCell, 10, 13);
    const auto seeds =
        ClickFillSeeds(*set.View(kSevenCell), 0, kClickX, kClickY, 10, 13, state.range(0) != 0);
    TimeClickFills(state, surface, seeds, kPicks[1], kPicks[0]);
}
BENCHMARK(ClickFills)->Arg(0)->Arg(1);

// A window whose seven-cell canopy has every panel coloured, the fabrics in turn: about two dozen
// colours in the drawing area, as a maker's design has.
void ColourEveryPanel(CMainDlg &window)
{
    auto &client = static_cast<ClientArea &>(*window.Client());
    client.PaintPending();
    const CCanopyView &view = *window.Design().Canopies().View(kSevenCell);
    for (int row = 0; row < view.PanelCount(); ++row) {
        const PaletteColor &fabric = FabricPalette[row % kPaletteRows];
        window.OnLButtonUp(fabric.sampleX, fabric.sampleY);
        window.OnLButtonUp(10 + view.Panel(row).seedX, 13 + view.Panel(row).seedY);
    }
    client.PaintPending();
}

// «Экспорт рисунка...» once its dialog has given the path: from the command handler's call to the file
// committed in its place, at the window's scale of 4.
void ExportPicture(benchmark::State &state)
{
    NoDialogs dialogs;
    CMainDlg window(dialogs);
    ColourEveryPanel(window);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wing.png"));
    for (auto _ : state) {
        if (!window.ExportPicture(path, 4).isEmpty())
            state.SkipWithError("the picture was not written");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(ExportPicture)->Unit(benchmark::kMillisecond);

// The anchor of the export: the same picture made by Qt, a QImage of the drawing area enlarged and
// written by Qt's PNG writer with its defaults, then replacing the file through the same path.
void ExportPictureThroughQt(benchmark::State &state)
{
    NoDialogs dialogs;
    CMainDlg window(dialogs);
    ColourEveryPanel(window);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wing.png"));
    const RasterSurface &surface = window.Design().Surface();
    const std::vector<PictureText> texts = DesignPictureTexts(kSevenCell, window.Design().Canopies());
    for (auto _ : state) {
        const QImage shown(reinterpret_cast<const uchar *>(surface.Bits()), surface.Width(), surface.Height(),
                           surface.BytesPerLine(), QImage::Format_RGB32);
        const QImage area = shown.copy(kDrawAreaLeft, kDrawAreaTop, kDrawAreaWidth, kDrawAreaHeight);
        QImage picture = area.scaled(area.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        for (const PictureText &text : texts)
            picture.setText(QString::fromStdString(text.key), QString::fromStdString(text.value));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(picture) || !window.WriteReplacing(path, bytes.toStdString()).isEmpty())
            state.SkipWithError("the picture was not written");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(ExportPictureThroughQt)->Unit(benchmark::kMillisecond);

// One step of a drag in the flight window of 800 x 450: the eye turned a little, the frame drawn anew and
// painted on the widget, as each mouse move of a drag does. At 60 frames a second a step has 16.7 ms.
void FlightDragStep(benchmark::State &state)
{
    NoDialogs dialogs;
    CMainDlg window(dialogs);
    window.OnViewFlight();
    FlightWindow &flight = *window.Flight();
    FlightArea &area = *flight.Area();
    // The window grown until its picture is 800 x 450.
    flight.resize(flight.size() + QSize(800, 450) - area.size());
    QCoreApplication::processEvents();
    if (!area.isVisible() || area.size() != QSize(800, 450)) {
        state.SkipWithError("the flight window did not show its picture at 800 x 450");
        return;
    }
    area.repaint();
    // To and fro across the view from below, so every step draws the wing as the anchor does.
    float step = 0.01f;
    for (auto _ : state) {
        if (std::abs(area.Turn().azimuth) > 0.2f)
            step = -step;
        area.Turn(step, 0);
        area.repaint();
    }
}
BENCHMARK(FlightDragStep)->Unit(benchmark::kMillisecond);

// Its anchor: the renderer's frame alone, of the same wing and size, without the widget.
void FlightFrame(benchmark::State &state)
{
    NoDialogs dialogs;
    CMainDlg window(dialogs);
    const Wing wing = BuildWing(kSevenCell);
    const std::vector<COLORREF> colours = FlightColours(*window.Design().Canopies().View(kSevenCell));
    RasterSurface surface(800, 450);
    ::FlightFrame frame;
    float azimuth = 0;
    float step = 0.01f;
    for (auto _ : state) {
        if (std::abs(azimuth) > 0.2f)
            step = -step;
        azimuth += step;
        RenderFlight(wing, colours, FlightCamera(wing, FlightView::Below, {800, 450}, {azimuth, 0, 1}),
                     surface, frame);
        benchmark::DoNotOptimize(surface.Bits());
    }
}
BENCHMARK(FlightFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv,
                         {{"PaintClientArea", "BlitClientArea"},
                          {"ClickPanel/0/manual_time", "ClickFills/0"},
                          {"ClickPanel/1/manual_time", "ClickFills/1"},
                          {"ExportPicture", "ExportPictureThroughQt"},
                          {"FlightDragStep", "FlightFrame"}});
}
