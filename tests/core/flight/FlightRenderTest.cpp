#include "FlightFixture.h"
#include "engine/RasterSurface.h"
#include "flight/FlightFrame.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <tuple>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 240;

const FlightView kViews[] = {FlightView::Below, FlightView::Front, FlightView::Side, FlightView::Above,
                             FlightView::Behind};

class FlightPicture : public ::testing::TestWithParam<std::tuple<CanopyKind, FlightView>>
{
protected:
    CanopyKind Kind() const { return std::get<0>(GetParam()); }
    FlightView View() const { return std::get<1>(GetParam()); }

    const Wing wing = BuildWing(Kind());
    const std::vector<COLORREF> colours = ColourfulDesign(Kind());
    const Camera camera = CameraFor(View(), wing, static_cast<float>(kWidth) / kHeight);
    RasterSurface surface{kWidth, kHeight};
    FlightFrame frame;

    void SetUp() override { RenderFlight(wing, colours, camera, surface, frame); }
};

// A pixel that shows one panel only shows its fabric: the fabric's channels all scaled by one light.
TEST_P(FlightPicture, EveryPanelPixelShowsItsOwnFabricLit)
{
    int checked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int row = frame.PanelAt(x, y);
            if (row < 0 || frame.IsMixed(x, y))
                continue;
            const COLORREF fabric = colours[static_cast<std::size_t>(row)];
            const COLORREF pixel = surface.GetPixel(x, y);
            const int f[3] = {RedOf(fabric), GreenOf(fabric), BlueOf(fabric)};
            const int p[3] = {RedOf(pixel), GreenOf(pixel), BlueOf(pixel)};
            const int brightest = static_cast<int>(std::max_element(f, f + 3) - f);
            const double light = static_cast<double>(p[brightest]) / f[brightest];
            ASSERT_LE(light, 1.0 + 1.0 / f[brightest]) << "at " << x << "," << y;
            ASSERT_GT(light, 0.1) << "at " << x << "," << y;
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(p[c], f[c] * light, 2.5)
                    << "channel " << c << " at " << x << "," << y << " of " << TableOf(Kind())[row].name;
            ++checked;
        }
    EXPECT_GT(checked, kWidth * kHeight / 20);
}

TEST_P(FlightPicture, TheSameDesignAndCameraGiveTheSameBytes)
{
    RasterSurface again(kWidth, kHeight);
    FlightFrame fresh;
    RenderFlight(wing, colours, camera, again, fresh);
    EXPECT_EQ(0, std::memcmp(again.Bits(), surface.Bits(), static_cast<std::size_t>(kWidth) * kHeight * 4));
    // A frame reused after drawing something else draws the same again.
    Camera other = camera;
    other.Orbit(0.7f, 0.3f);
    RenderFlight(wing, colours, other, again, fresh);
    RenderFlight(wing, colours, camera, again, fresh);
    EXPECT_EQ(0, std::memcmp(again.Bits(), surface.Bits(), static_cast<std::size_t>(kWidth) * kHeight * 4));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(fresh.PanelAt(x, y), frame.PanelAt(x, y));
}

TEST_P(FlightPicture, TheWholeSystemFitsAndSkyOrGroundSurroundsIt)
{
    for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(frame.PanelAt(x, 0), -1);
        EXPECT_EQ(frame.PanelAt(x, kHeight - 1), -1);
    }
    EXPECT_EQ(frame.PanelAt(-1, 5), -1);
    EXPECT_EQ(frame.PanelAt(5, kHeight), -1);
    // Every point of the wing, lines and risers lands in the picture.
    for (const Vec3 p : wing.points) {
        const PicturePoint q = Projected(camera, p, kWidth, kHeight);
        ASSERT_GE(q.x, 0);
        ASSERT_LT(q.x, kWidth);
        ASSERT_GE(q.y, 0);
        ASSERT_LT(q.y, kHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(KindsAndViews, FlightPicture,
                         ::testing::Combine(::testing::Values(kSevenCell, kNineCell),
                                            ::testing::ValuesIn(kViews)));

// The conventions of the views' pictures: where the nose, the top and the pilot's right land.
struct Convention {
    FlightView view;
    int noseX;  // +1: the nose lies right of the tail in the picture, -1 left, 0 either
    int noseY;  // -1: above the tail
    int rightX; // where the pilot's right tip lies against his left one
    int topY;   // -1: the top skin's centre lies above the slider
};

class ViewConvention : public ::testing::TestWithParam<Convention>
{
};

TEST_P(ViewConvention, NoseTopAndSidesLieWhereTheViewPutsThem)
{
    const Convention c = GetParam();
    const Wing wing = BuildWing(kSevenCell);
    const Camera camera = CameraFor(c.view, wing, 16.0f / 9);
    const auto at = [&](Vec3 p) { return Projected(camera, p, 1600, 900); };
    float noseZ = 1e9f, tailZ = -1e9f;
    for (const Vec3 p : wing.points)
        if (std::abs(p.x) < 0.01f && p.y > -0.5f) {
            noseZ = std::min(noseZ, p.z);
            tailZ = std::max(tailZ, p.z);
        }
    const PicturePoint nose = at({0, 0, noseZ}), tail = at({0, 0, tailZ});
    const PicturePoint right = at(CentreOf(wing, RowOf(kSevenCell, " 1R")));
    const PicturePoint left = at(CentreOf(wing, RowOf(kSevenCell, "15R")));
    const PicturePoint top = at(CentreOf(wing, RowOf(kSevenCell, "1T")));
    const PicturePoint slider = at(CentreOf(wing, RowOf(kSevenCell, "SL")));
    const auto sign = [](float v) { return std::abs(v) < 2 ? 0 : v > 0 ? 1 : -1; };
    if (c.noseX != 0) {
        EXPECT_EQ(sign(nose.x - tail.x), c.noseX);
    }
    if (c.noseY != 0) {
        EXPECT_EQ(sign(nose.y - tail.y), c.noseY);
    }
    if (c.rightX != 0) {
        EXPECT_EQ(sign(right.x - left.x), c.rightX);
    }
    if (c.topY != 0) {
        EXPECT_EQ(sign(top.y - slider.y), c.topY);
    }
    if (c.rightX != 0) {
        EXPECT_NEAR(right.y, left.y, 2.0f) << "the picture is level";
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ViewConvention,
                         ::testing::Values(Convention{FlightView::Below, 0, -1, -1, 0},
                                           Convention{FlightView::Above, 0, -1, 1, 0},
                                           Convention{FlightView::Side, 1, 0, 0, -1},
                                           Convention{FlightView::Front, 0, 0, -1, -1},
                                           Convention{FlightView::Behind, 0, 0, 1, -1}));

// A pixel picks the panel seen there: the middle of each bottom panel from below, of each top panel
// from above.
TEST(FlightPick, GivesThePanelUnderThePixel)
{
    for (const CanopyKind kind : {kSevenCell, kNineCell}) {
        const Wing wing = BuildWing(kind);
        const std::vector<COLORREF> colours = ColourfulDesign(kind);
        const std::vector<PanelRecord> rows = TableOf(kind);
        for (const auto &[view, group] :
             {std::pair{FlightView::Below, 'B'}, std::pair{FlightView::Above, 'T'}}) {
            const Camera camera = CameraFor(view, wing, static_cast<float>(kWidth) / kHeight);
            RasterSurface surface(kWidth, kHeight);
            FlightFrame frame;
            RenderFlight(wing, colours, camera, surface, frame);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (NameOf(rows[r]).back() != group)
                    continue;
                // A point of the panel half way along the chord, between its ribs away from the lines.
                const PicturePoint p =
                    Projected(camera, CentreOf(wing, static_cast<int>(r)), kWidth, kHeight);
                const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
                int hits = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        hits += frame.PanelAt(x + dx, y + dy) == static_cast<int>(r);
                EXPECT_GE(hits, 5) << rows[r].name << " at " << x << "," << y;
            }
        }
    }
}

TEST(FlightCamera, OrbitStopsAtThePolesAndZoomStaysInItsRange)
{
    Camera camera = CameraFor(FlightView::Below, BuildWing(kNineCell), 2);
    camera.Orbit(0, -1);
    EXPECT_FLOAT_EQ(camera.elevation, -std::numbers::pi_v<float> / 2);
    camera.Orbit(0, 10);
    EXPECT_FLOAT_EQ(camera.elevation, std::numbers::pi_v<float> / 2);
    camera.Orbit(7, 0);
    EXPECT_LE(std::abs(camera.azimuth), std::numbers::pi_v<float>);
    camera.Zoom(1e-6f);
    EXPECT_FLOAT_EQ(camera.distance, camera.minDistance);
    camera.Zoom(1e6f);
    EXPECT_FLOAT_EQ(camera.distance, camera.maxDistance);
    camera.Zoom(-1);
    EXPECT_FLOAT_EQ(camera.distance, camera.maxDistance);
    // The picture's axes stay square to each other on the way round.
    for (int step = 0; step < 12; ++step) {
        camera.Orbit(0.5f, -0.3f);
        EXPECT_NEAR(Dot(camera.Up(), camera.Forward()), 0, 1e-5);
        EXPECT_NEAR(Length(camera.Right()), 1, 1e-5);
    }
}

} // namespace
