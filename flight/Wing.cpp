#include "flight/Wing.h"

#include "canopy/CanopyTables.h"
#include "engine/PanelPlace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kThickness = 0.16f;  // of the chord
constexpr float kUpperShare = 0.78f; // of the thickness above the chord line; the rest is below
constexpr float kTipTaper = 0.16f;   // the chord at the tips is this much shorter than in the centre
constexpr float kTipAngle = 0.50f;   // radians the arch turns from the centre to a tip
constexpr float kTrim = 0.10f;       // radians the nose is down, as the wing flies
constexpr float kLineShare = 0.62f;  // line length over the flat span
constexpr float kTopBulge = 0.12f;   // of a rib spacing: how far the top skin puffs out between ribs
constexpr float kBottomBulge = 0.05f;
constexpr float kStabilizerDepth = 0.22f; // of the chord, below the bottom skin
constexpr int kChordSteps = 12;
constexpr int kSpanSteps = 3; // across each half cell
constexpr int kLipStep = 1;   // the top skin wraps under the nose to here
constexpr int kMouthStep = 4; // the bottom skin starts here: the mouth is open between
constexpr float kLineWidth = 0.003f;
constexpr float kRiserWidth = 0.045f;

float ChordSample(int j)
{
    // Close together at the nose, where the section bends most, wide towards the flat tail.
    return 1.0f - std::cos(0.5f * kPi * static_cast<float>(j) / kChordSteps);
}

// The section's thickness shape, 1 at its thickest (30 % of the chord) and 0 at both ends.
float Shape(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    const float y = 0.2969f * std::sqrt(t) - 0.1260f * t - 0.3516f * t * t + 0.2843f * t * t * t -
                    0.1036f * t * t * t * t;
    return std::max(0.0f, y / 0.10015f);
}

class WingShape
{
public:
    WingShape(int cells, float chord, float spanRatio)
        : cells(cells), chord(chord), span(spanRatio * chord), radius(span / 2 / kTipAngle)
    {
    }

    float Span() const { return span; }
    float Spacing() const { return span / static_cast<float>(2 * cells); }
    // The flat span position of rib place i; place 0 is the pilot's right tip.
    float PlaceAt(int i) const { return span / 2 - static_cast<float>(i) * Spacing(); }
    float ChordAt(float s) const
    {
        const float f = 2 * s / span;
        return chord * (1 - kTipTaper * f * f);
    }

    // A point of the section at span position s: t along the chord from the nose, h across it.
    Vec3 Section(float s, float t, float h) const
    {
        const float angle = s / radius;
        const Vec3 origin{radius * std::sin(angle), radius * (std::cos(angle) - 1), 0};
        const Vec3 up = Up(s);
        const Vec3 along = up * std::sin(kTrim) + Vec3{0, 0, std::cos(kTrim)};
        const Vec3 across = up * std::cos(kTrim) - Vec3{0, 0, std::sin(kTrim)};
        const float c = ChordAt(s);
        return origin + along * (c * (t - 0.25f)) + across * h;
    }
    Vec3 Up(float s) const { return {std::sin(s / radius), std::cos(s / radius), 0}; }

    float Upper(float s, float t) const { return ChordAt(s) * kThickness * kUpperShare * Shape(t); }
    float Lower(float s, float t) const { return -ChordAt(s) * kThickness * (1 - kUpperShare) * Shape(t); }

    // A point of a skin between rib places: on the upper or lower curve at t, puffed out by the
    // pressure inside the cell by bulge (metres) in the direction away from the section.
    Vec3 Skin(float s, float t, bool upper, float bulge) const
    {
        const float h = upper ? Upper(s, t) : Lower(s, t);
        if (bulge == 0)
            return Section(s, t, h);
        const float dt = 0.004f;
        const float t0 = std::max(0.0f, t - dt), t1 = std::min(1.0f, t + dt);
        const Vec3 a = Section(s, t0, upper ? Upper(s, t0) : Lower(s, t0));
        const Vec3 b = Section(s, t1, upper ? Upper(s, t1) : Lower(s, t1));
        const Vec3 plane{std::cos(s / radius), -std::sin(s / radius), 0}; // the rib plane's normal
        Vec3 out = Normalized(Cross(b - a, plane));
        const Vec3 point = Section(s, t, h);
        if (Dot(out, point - Inside(s)) < 0)
            out = -out;
        return point + out * bulge;
    }

    // Inside the cell at span position s, half way through the section: a skin faces away from it.
    Vec3 Inside(float s) const { return Section(s, 0.35f, (Upper(s, 0.35f) + Lower(s, 0.35f)) / 2); }

private:
    int cells;
    float chord;
    float span;
    float radius;
};

struct Rows {
    std::array<int, 10> top{};
    std::array<int, 10> bottom{};
    std::array<int, 20> rib{};
    std::array<int, 3> stabilizer{};
    int slider = -1;
    int cells = 0;
    int ribs = 0;
};

Rows ReadRows(PanelTable table)
{
    Rows rows;
    rows.top.fill(-1);
    rows.bottom.fill(-1);
    rows.rib.fill(-1);
    rows.stabilizer.fill(-1);
    for (int row = 0; row < kMaxPanelRows && row < static_cast<int>(table.size()) && table[row].id != 0;
         ++row) {
        const PanelPlace place = PlaceOf(NameOf(table[row]));
        const int k = place.number;
        switch (place.group) {
        case PanelGroup::Top:
            if (k < static_cast<int>(rows.top.size())) {
                rows.top[k] = row;
                rows.cells = std::max(rows.cells, k);
            }
            break;
        case PanelGroup::Bottom:
            if (k < static_cast<int>(rows.bottom.size()))
                rows.bottom[k] = row;
            break;
        case PanelGroup::Rib:
            if (k < static_cast<int>(rows.rib.size())) {
                rows.rib[k] = row;
                rows.ribs = std::max(rows.ribs, k);
            }
            break;
        case PanelGroup::Stabilizer:
            rows.stabilizer[k] = row;
            break;
        case PanelGroup::Slider:
            rows.slider = row;
            break;
        case PanelGroup::None:
            break;
        }
    }
    return rows;
}

// The cell at slot j across the span from the pilot's right tip: even cells outwards on his right,
// cell 1 in the middle, odd cells on his left.
int CellAtSlot(int cells, int j)
{
    const int middle = (cells - 1) / 2;
    return j < middle ? cells - 1 - 2 * j : 2 * (j - middle) + 1;
}

class WingBuilder
{
public:
    explicit WingBuilder(Wing &wing) : wing(wing) {}

    int Point(Vec3 p)
    {
        wing.points.push_back(p);
        return static_cast<int>(wing.points.size()) - 1;
    }

    // seams: bit k for the edge from corner k to corner k + 1.
    void Triangle(int a, int b, int c, int row, unsigned seams, bool outside, Vec3 inside = {})
    {
        if (row < 0)
            return;
        const Vec3 pa = wing.points[a], pb = wing.points[b], pc = wing.points[c];
        const Vec3 normal = Cross(pb - pa, pc - pa);
        if (Dot(normal, normal) == 0)
            return;
        if (outside && Dot(normal, (pa + pb + pc) * (1.0f / 3) - inside) < 0) {
            // Corners a, c, b: the edges become a-c (was c-a), c-b (was b-c), b-a (was a-b).
            std::swap(b, c);
            seams = ((seams >> 2) & 1u) | (seams & 2u) | ((seams & 1u) << 2);
        }
        wing.triangles.push_back(
            {{a, b, c}, static_cast<std::int8_t>(row), static_cast<std::uint8_t>(seams), outside});
    }

    // A grid of points columns x rows as quads; every edge on the grid's border is a seam.
    void Grid(const std::vector<int> &ids, int columns, int rowsCount, int row, bool outside,
              const std::vector<Vec3> &insides)
    {
        for (int m = 0; m + 1 < columns; ++m)
            for (int k = 0; k + 1 < rowsCount; ++k) {
                const int a = ids[m * rowsCount + k], b = ids[(m + 1) * rowsCount + k];
                const int c = ids[(m + 1) * rowsCount + k + 1], d = ids[m * rowsCount + k + 1];
                const Vec3 inside = insides[m];
                // a-b runs along row k, b-c along column m + 1, c-d along row k + 1, d-a along column m.
                const unsigned ab = k == 0 ? 1u : 0u, bc = m + 2 == columns ? 2u : 0u;
                const unsigned cd = k + 2 == rowsCount ? 2u : 0u, da = m == 0 ? 4u : 0u;
                Triangle(a, b, c, row, ab | bc, outside, inside);
                Triangle(a, c, d, row, cd | da, outside, inside);
            }
    }

    void Cord(Vec3 from, Vec3 to, float width) { wing.cords.push_back({Point(from), Point(to), width}); }

private:
    Wing &wing;
};

} // namespace

Wing BuildWing(CanopyKind kind)
{
    Wing wing;
    if (kind != kSevenCell && kind != kNineCell)
        return wing;
    const Rows rows = ReadRows(kind == kSevenCell ? SevenCellPanels() : NineCellPanels());
    const int cells = rows.cells;
    const int places = 2 * cells + 1;
    const WingShape shape(cells, kind == kSevenCell ? 2.7f : 2.5f, kind == kSevenCell ? 2.3f : 2.8f);
    wing.kind = kind;
    wing.cells = cells;
    wing.ribs = rows.ribs;
    wing.chord = shape.ChordAt(0);
    wing.span = shape.Span();
    wing.lineLength = kLineShare * shape.Span();
    WingBuilder build(wing);
    const float spacing = shape.Spacing();

    // The skins, a half cell at a time: the top from the tail over the nose to the lip under it, the
    // bottom from the mouth to the tail.
    std::vector<std::pair<float, bool>> topCurve, bottomCurve;
    for (int j = kChordSteps; j >= 0; --j)
        topCurve.push_back({ChordSample(j), true});
    for (int j = 1; j <= kLipStep; ++j)
        topCurve.push_back({ChordSample(j), false});
    for (int j = kMouthStep; j <= kChordSteps; ++j)
        bottomCurve.push_back({ChordSample(j), false});
    for (int slot = 0; slot < cells; ++slot) {
        const int cell = CellAtSlot(cells, slot);
        for (int half = 0; half < 2; ++half) {
            const float s0 = shape.PlaceAt(2 * slot + half);
            for (const bool top : {true, false}) {
                const auto &curve = top ? topCurve : bottomCurve;
                std::vector<int> ids;
                std::vector<Vec3> insides;
                for (int m = 0; m <= kSpanSteps; ++m) {
                    const float v = static_cast<float>(m) / kSpanSteps;
                    const float s = s0 - v * spacing;
                    insides.push_back(shape.Inside(s - 0.5f * spacing / kSpanSteps));
                    const float puff = std::sin(kPi * v) * spacing * (top ? kTopBulge : kBottomBulge);
                    for (const auto &[t, upper] : curve)
                        ids.push_back(build.Point(shape.Skin(s, t, upper, puff * std::pow(1 - t, 0.8f))));
                }
                build.Grid(ids, kSpanSteps + 1, static_cast<int>(curve.size()),
                           top ? rows.top[cell] : rows.bottom[cell], true, insides);
            }
        }
    }

    // The ribs, each the whole section in its plane.
    for (int place = 0; place < places; ++place) {
        const int row = place + 1 < static_cast<int>(rows.rib.size()) ? rows.rib[place + 1] : -1;
        const float s = shape.PlaceAt(place);
        std::vector<int> upper, lower;
        for (int j = 0; j <= kChordSteps; ++j) {
            const float t = ChordSample(j);
            upper.push_back(build.Point(shape.Section(s, t, shape.Upper(s, t))));
            lower.push_back(build.Point(shape.Section(s, t, shape.Lower(s, t))));
        }
        for (int j = 0; j < kChordSteps; ++j) {
            const unsigned tail = j + 1 == kChordSteps ? 2u : 0u;
            build.Triangle(upper[j], upper[j + 1], lower[j + 1], row, 1u | tail, false);
            if (j > 0)
                build.Triangle(upper[j], lower[j + 1], lower[j], row, 2u, false);
        }
    }

    // The stabilizers hang in the planes of the end ribs, their lower edge scalloped between the three
    // points their lines pull.
    const std::array<std::pair<float, float>, 13> stabilizer{{{0.15f, 0},
                                                              {0.21f, 0.5f},
                                                              {0.27f, 1},
                                                              {0.34f, 0.62f},
                                                              {0.42f, 0.55f},
                                                              {0.49f, 0.7f},
                                                              {0.55f, 1},
                                                              {0.62f, 0.62f},
                                                              {0.7f, 0.55f},
                                                              {0.77f, 0.7f},
                                                              {0.83f, 1},
                                                              {0.88f, 0.45f},
                                                              {0.93f, 0}}};
    std::vector<std::pair<Vec3, float>> anchors; // where a line pulls, and its place along the chord
    for (int end = 1; end <= 2; ++end) {
        const float s = shape.PlaceAt(end == 1 ? 0 : places - 1);
        const Vec3 down = -shape.Up(s) * (kStabilizerDepth * shape.ChordAt(s));
        std::vector<int> ids;
        for (const auto &[t, depth] : stabilizer) {
            const Vec3 root = shape.Section(s, t, shape.Lower(s, t));
            ids.push_back(build.Point(root));
            ids.push_back(build.Point(root + down * depth));
            if (depth == 1)
                anchors.push_back({root + down, t});
        }
        const int row = rows.stabilizer[end];
        const int n = static_cast<int>(stabilizer.size());
        for (int k = 0; k + 1 < n; ++k) {
            const int a = ids[2 * k], b = ids[2 * k + 1], c = ids[2 * k + 3], d = ids[2 * k + 2];
            // a-b down the cloth, b-c along the scalloped edge, c-d up, d-a along the bottom skin.
            build.Triangle(a, b, c, row, (k == 0 ? 1u : 0u) | 2u, false);
            build.Triangle(a, c, d, row, (k + 2 == n ? 2u : 0u) | 4u, false);
        }
    }
    // The lines of the other load-bearing ribs, four rows along the chord.
    for (int place = 2; place + 1 < places; place += 2) {
        const float s = shape.PlaceAt(place);
        for (const float t : {0.16f, 0.38f, 0.6f, 0.84f})
            anchors.push_back({shape.Section(s, t, shape.Lower(s, t)), t});
    }

    // Four risers under the wing, the slider a little above them, every line through the slider's
    // grommet on its corner down to its riser.
    const Vec3 centre = shape.Section(0, 0.3f, shape.Lower(0, 0.3f));
    const float top = centre.y - wing.lineLength;
    const float middle = centre.z;
    const float grommetX = 0.36f, grommetZ = 0.3f, riserX = 0.2f, riserZ = 0.07f;
    const float sliderY = top + 0.8f;
    for (const auto &[anchor, t] : anchors) {
        const float side = anchor.x > 0 ? 1.0f : -1.0f;
        const float front = t < 0.45f ? -1.0f : 1.0f;
        const Vec3 grommet{side * grommetX, sliderY, middle + front * grommetZ};
        build.Cord(anchor, grommet, kLineWidth);
        build.Cord(grommet, {side * riserX, top, middle + front * riserZ}, kLineWidth);
    }
    for (const float side : {1.0f, -1.0f})
        for (const float front : {1.0f, -1.0f})
            build.Cord({side * riserX, top, middle + front * riserZ}, {side * 0.19f, top - 0.5f, middle},
                       kRiserWidth);
    // The brake lines: from the tail of the outer ribs to a cascade, then to the rear riser's guide.
    for (const float side : {1.0f, -1.0f}) {
        const float s = side * shape.Span() * 0.32f;
        const Vec3 cascade = shape.Section(s, 1.02f, shape.Lower(s, 1) - 0.3f * wing.lineLength);
        for (int place = 0; place <= 4; place += 2) {
            const float sp = side > 0 ? shape.PlaceAt(place) : shape.PlaceAt(places - 1 - place);
            build.Cord(shape.Section(sp, 1, 0), cascade, kLineWidth);
        }
        build.Cord(cascade, {side * riserX, top - 0.15f, middle + riserZ}, kLineWidth);
    }

    // The slider: a square of cloth between its grommets, billowed up by the air.
    constexpr int kSliderSteps = 4;
    std::vector<int> ids;
    std::vector<Vec3> insides(kSliderSteps + 1);
    for (int m = 0; m <= kSliderSteps; ++m)
        for (int k = 0; k <= kSliderSteps; ++k) {
            const float u = static_cast<float>(m) / kSliderSteps, v = static_cast<float>(k) / kSliderSteps;
            const float lift = 0.07f * std::sin(kPi * u) * std::sin(kPi * v);
            ids.push_back(
                build.Point({grommetX * (1 - 2 * u), sliderY + lift, middle + grommetZ * (2 * v - 1)}));
        }
    build.Grid(ids, kSliderSteps + 1, kSliderSteps + 1, rows.slider, false, insides);
    return wing;
}

std::vector<double> PanelAreas(const Wing &wing)
{
    std::vector<double> areas;
    for (const WingTriangle &t : wing.triangles) {
        if (t.row < 0)
            continue;
        if (static_cast<std::size_t>(t.row) >= areas.size())
            areas.resize(static_cast<std::size_t>(t.row) + 1);
        const Vec3 a = wing.points[t.corner[0]], b = wing.points[t.corner[1]], c = wing.points[t.corner[2]];
        areas[static_cast<std::size_t>(t.row)] += 0.5 * Length(Cross(b - a, c - a));
    }
    return areas;
}
