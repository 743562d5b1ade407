#include "Ratios.h"
#include "canopy/FabricPalette.h"
#include "engine/RasterSurface.h"
#include "flight/Camera.h"
#include "flight/FlightFrame.h"
#include "flight/Wing.h"

#include <QImage>
#include <QPainter>
#include <QPointF>

#include <algorithm>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 450;

// The nine-cell wing from below, the default view, every panel a different fabric.
struct Scene {
    Wing wing = BuildWing(kNineCell);
    std::vector<COLORREF> colours;
    Camera camera = CameraFor(FlightView::Below, wing, static_cast<float>(kWidth) / kHeight);

    Scene()
    {
        for (int row = 0; row < 40; ++row)
            colours.push_back(FabricPalette[(row * 7 + 2) % kPaletteRows].colour);
    }
};

// One whole frame: cloth, lines and risers with depth, panel ids and smoothed edges, background and all.
void FlightFrame800x450(benchmark::State &state)
{
    const Scene scene;
    RasterSurface surface(kWidth, kHeight);
    FlightFrame frame;
    for (auto _ : state) {
        RenderFlight(scene.wing, scene.colours, scene.camera, surface, frame);
        benchmark::DoNotOptimize(surface.Bits());
    }
}
BENCHMARK(FlightFrame800x450)->Name("FlightFrame/800x450")->Unit(benchmark::kMillisecond);

// The anchor: the same projected triangles drawn by QPainter with anti-aliasing, farthest first, with
// no depth buffer and no ids, over a plain background.
void FlightFrameQPainter800x450(benchmark::State &state)
{
    const Scene scene;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        std::vector<ScreenTriangle> triangles =
            ProjectWing(scene.wing, scene.colours, scene.camera, kWidth, kHeight);
        std::stable_sort(
            triangles.begin(), triangles.end(), [](const ScreenTriangle &a, const ScreenTriangle &b) {
                return a.depth[0] + a.depth[1] + a.depth[2] < b.depth[0] + b.depth[1] + b.depth[2];
            });
        image.fill(QColor(86, 142, 212));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (const ScreenTriangle &t : triangles) {
            painter.setBrush(QColor(RedOf(t.colour), GreenOf(t.colour), BlueOf(t.colour)));
            const QPointF corners[3] = {{t.x[0], t.y[0]}, {t.x[1], t.y[1]}, {t.x[2], t.y[2]}};
            painter.drawPolygon(corners, 3);
        }
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(FlightFrameQPainter800x450)->Name("FlightFrameQPainter/800x450")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWithRatios(argc, argv, {{"FlightFrame/800x450", "FlightFrameQPainter/800x450"}});
}
