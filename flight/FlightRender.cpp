#include "engine/RasterSurface.h"
#include "flight/Camera.h"
#include "flight/FlightFrame.h"
#include "flight/SkyContrast.h"
#include "flight/Wing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint8_t kMixed = 0x80;
// A sample's primitive; a frame draws at most kNoPrimitive of them (the wing has about seven thousand).
constexpr std::uint16_t kNoPrimitive = 0xFFFF;
constexpr float kNear = 0.05f; // metres in front of the eye

// The light: a sun high in front of the wing, the sky's light from above, and the sun shining through the
// cloth onto the faces turned from it, so the bottom skin seen from the ground reads in its colour.
const Vec3 kSun = Normalized({0.25f, 1.0f, -0.35f});
constexpr float kAmbient = 0.28f;
constexpr float kSky = 0.22f;
constexpr float kDirect = 0.5f;
constexpr float kThrough = 0.45f;
constexpr float kInside = 0.38f; // the inside of a cell, seen through its mouth
constexpr COLORREF kCordColour = MakeColour(48, 48, 54);
// A line is drawn this many pixels wide at least, a riser this many.
constexpr float kLinePixels = 0.8f;
constexpr float kRiserPixels = 1.5f;

float Light(Vec3 normal)
{
    const float sun = Dot(normal, kSun);
    const float light = kAmbient + kSky * (0.5f + 0.5f * normal.y) + kDirect * std::max(0.0f, sun) +
                        kThrough * std::max(0.0f, -sun);
    const float full = kAmbient + kSky * (0.5f + 0.5f * kSun.y) + kDirect;
    return std::min(1.0f, light / full);
}

COLORREF Shade(COLORREF fabric, float light)
{
    const auto channel = [light](int c) {
        return static_cast<int>(std::lround(static_cast<float>(c) * light));
    };
    return MakeColour(channel(RedOf(fabric)), channel(GreenOf(fabric)), channel(BlueOf(fabric)));
}

struct Projector {
    Vec3 eye, right, up, forward;
    float focal, centreX, centreY;

    Projector(const Camera &camera, int width, int height)
        : eye(camera.Eye()), right(camera.Right()), up(camera.Up()), forward(camera.Forward()),
          focal(static_cast<float>(height) / 2 / std::tan(camera.fieldOfView / 2)),
          centreX(static_cast<float>(width) / 2), centreY(static_cast<float>(height) / 2)
    {
    }

    // false behind the near plane.
    bool Project(Vec3 p, float &x, float &y, float &inverseDepth) const
    {
        const Vec3 d = p - eye;
        const float z = Dot(d, forward);
        if (z < kNear)
            return false;
        inverseDepth = 1 / z;
        x = centreX + Dot(d, right) * focal * inverseDepth;
        y = centreY - Dot(d, up) * focal * inverseDepth;
        return true;
    }
};

void ProjectInto(std::vector<ScreenTriangle> &out, const Wing &wing, std::span<const COLORREF> colours,
                 const Camera &camera, int width, int height, float pixel)
{
    out.clear();
    const Projector view(camera, width, height);
    const Vec3 eye = camera.Eye();
    for (const WingTriangle &t : wing.triangles) {
        ScreenTriangle s;
        bool visible = true;
        for (int k = 0; k < 3 && visible; ++k)
            visible = view.Project(wing.points[t.corner[k]], s.x[k], s.y[k], s.depth[k]);
        if (!visible)
            continue;
        const Vec3 a = wing.points[t.corner[0]];
        Vec3 normal = Normalized(Cross(wing.points[t.corner[1]] - a, wing.points[t.corner[2]] - a));
        const bool front = Dot(normal, eye - a) >= 0;
        if (!front)
            normal = -normal;
        float light = Light(normal);
        if (t.outside && !front)
            light *= kInside;
        const std::size_t row = static_cast<std::size_t>(t.row);
        s.colour = Shade(row < colours.size() ? colours[row] : kWhite, light);
        s.row = t.row;
        s.seams = t.seams;
        out.push_back(s);
    }
    // A cord is a strip across the line between its ends, as wide as the cord or a thin line.
    for (const WingCord &c : wing.cords) {
        Vec3 a = wing.points[c.from], b = wing.points[c.to];
        const float za = Dot(a - eye, view.forward), zb = Dot(b - eye, view.forward);
        if (za < kNear && zb < kNear)
            continue;
        if (za < kNear)
            a = a + (b - a) * ((kNear - za) / (zb - za));
        if (zb < kNear)
            b = b + (a - b) * ((kNear - zb) / (za - zb));
        float ax, ay, aq, bx, by, bq;
        if (!view.Project(a, ax, ay, aq) || !view.Project(b, bx, by, bq))
            continue;
        const float dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
        if (length == 0)
            continue;
        const float least = (c.width > 0.01f ? kRiserPixels : kLinePixels) * pixel;
        const float wa = std::max(least, c.width * view.focal * aq) / 2;
        const float wb = std::max(least, c.width * view.focal * bq) / 2;
        const float nx = -dy / length, ny = dx / length;
        const float x[4] = {ax + nx * wa, bx + nx * wb, bx - nx * wb, ax - nx * wa};
        const float y[4] = {ay + ny * wa, by + ny * wb, by - ny * wb, ay - ny * wa};
        const float q[4] = {aq, bq, bq, aq};
        for (const auto &corner : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            ScreenTriangle s;
            for (int k = 0; k < 3; ++k) {
                s.x[k] = x[corner[k]];
                s.y[k] = y[corner[k]];
                s.depth[k] = q[corner[k]];
            }
            s.colour = kCordColour;
            s.row = -1;
            s.seams = 0;
            out.push_back(s);
        }
    }
}

// A triangle set up for the sample grid: edge functions positive inside, depth as a plane, and the seam
// edges as distances in samples.
struct Primitive {
    float a[3], b[3], c[3];
    float slope[3], offset[3]; // the edge's crossing of row y, less half a sample: slope y + offset
    float q0, qx, qy;
    int left, right, top, bottom; // samples, included
    float seamA[3], seamB[3], seamC[3];
    int seamCount;
    std::uint32_t word; // 0xffRRGGBB
    int id;             // row + 1, 0 for a cord
};

bool SetUp(const ScreenTriangle &t, int width, int height, Primitive &p)
{
    float x[3] = {t.x[0], t.x[1], t.x[2]}, y[3] = {t.y[0], t.y[1], t.y[2]},
          q[3] = {t.depth[0], t.depth[1], t.depth[2]};
    unsigned seams = t.seams;
    const float area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (!(std::abs(area) > 1e-6f))
        return false;
    if (area < 0) {
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
        std::swap(q[1], q[2]);
        seams = ((seams >> 2) & 1u) | (seams & 2u) | ((seams & 1u) << 2);
    }
    // Edge k from corner k to k + 1; with y down, clockwise on screen is positive area here, and inside
    // lies where a x + b y + c >= 0.
    p.seamCount = 0;
    for (int k = 0; k < 3; ++k) {
        p.seamA[k] = p.seamB[k] = 0;
        p.seamC[k] = 1e9f;
    }
    for (int k = 0; k < 3; ++k) {
        const int n = (k + 1) % 3;
        p.a[k] = y[k] - y[n];
        p.b[k] = x[n] - x[k];
        p.c[k] = x[k] * y[n] - x[n] * y[k];
        if (p.a[k] != 0) {
            const float inverse = 1 / p.a[k];
            p.slope[k] = -p.b[k] * inverse;
            p.offset[k] = -p.c[k] * inverse - 0.5f;
        } else {
            p.slope[k] = p.offset[k] = 0;
        }
        if (seams & (1u << k)) {
            const float length = std::sqrt(p.a[k] * p.a[k] + p.b[k] * p.b[k]);
            p.seamA[p.seamCount] = p.a[k] / length;
            p.seamB[p.seamCount] = p.b[k] / length;
            p.seamC[p.seamCount] = p.c[k] / length;
            ++p.seamCount;
        }
    }
    const float sign = area < 0 ? -1.0f : 1.0f;
    const float twice = area * sign;
    // The depth plane through the three corners.
    p.qx = ((q[1] - q[0]) * (y[2] - y[0]) - (q[2] - q[0]) * (y[1] - y[0])) / twice;
    p.qy = ((q[2] - q[0]) * (x[1] - x[0]) - (q[1] - q[0]) * (x[2] - x[0])) / twice;
    p.q0 = q[0] - p.qx * x[0] - p.qy * y[0];
    const float minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const float minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    p.left = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
    p.right = std::min(width - 1, static_cast<int>(std::floor(maxX - 0.5f)));
    p.top = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    p.bottom = std::min(height - 1, static_cast<int>(std::floor(maxY - 0.5f)));
    if (p.left > p.right || p.top > p.bottom)
        return false;
    p.word = PixelFromColour(t.colour);
    p.id = t.row + 1;
    return true;
}

// ceil and floor of a float well inside the int range, without a call into the library.
int Ceiling(float v)
{
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}
int Floor(float v)
{
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v ? 1 : 0);
}

// The nearer of each sample and the row's depths from q on, step qx a sample. room is how many samples
// the buffer holds from d on: a last block of four may read and write back the samples after the row's
// end, unchanged, while they are in the buffer.
void DepthRow(float q, float qx, std::uint16_t index, int count, std::ptrdiff_t room, float *d,
              std::uint16_t *id)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128 step = _mm_set1_ps(qx);
    const __m128 lanes = _mm_set_ps(3, 2, 1, 0);
    const __m128 first = _mm_add_ps(_mm_set1_ps(q), _mm_mul_ps(step, lanes));
    const __m128i mine = _mm_set1_epi16(static_cast<short>(index));
    const std::ptrdiff_t blocks = std::min<std::ptrdiff_t>(room, count + 3) / 4;
    for (std::ptrdiff_t block = 0; block < blocks; ++block, k += 4) {
        const __m128 depth = _mm_add_ps(first, _mm_mul_ps(step, _mm_set1_ps(static_cast<float>(k))));
        const __m128 old = _mm_loadu_ps(d + k);
        // Lanes past the row's end never win.
        const __m128 inRow = _mm_cmplt_ps(lanes, _mm_set1_ps(static_cast<float>(count - k)));
        const __m128 nearer = _mm_and_ps(_mm_cmpgt_ps(depth, old), inRow);
        _mm_storeu_ps(d + k, _mm_or_ps(_mm_and_ps(nearer, depth), _mm_andnot_ps(nearer, old)));
        const __m128i wins = _mm_packs_epi32(_mm_castps_si128(nearer), _mm_castps_si128(nearer));
        const __m128i ids = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(id + k));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(id + k),
                         _mm_or_si128(_mm_and_si128(wins, mine), _mm_andnot_si128(wins, ids)));
    }
#else
    (void)room;
#endif
    for (; k < count; ++k) {
        const float sample = q + qx * static_cast<float>(k);
        if (sample > d[k]) {
            d[k] = sample;
            id[k] = index;
        }
    }
}

// Each sample a triangle covers whose centre lies inside it, the nearer one kept. Two triangles sharing
// an edge compute the same boundary, so cloth has no cracks.
void Rasterize(const Primitive &p, std::uint16_t index, int width, int height, float *depth,
               std::uint16_t *primitive)
{
    const float *end = depth + static_cast<std::size_t>(width) * height;
    for (int sy = p.top; sy <= p.bottom; ++sy) {
        const float cy = static_cast<float>(sy) + 0.5f;
        int left = p.left, right = p.right;
        for (int k = 0; k < 3; ++k) {
            // Where the edge crosses the row, less half a sample. The triangle on the edge's other side
            // has both terms negated exactly, so it computes the same crossing.
            const float crossing = p.slope[k] * cy + p.offset[k];
            if (p.a[k] > 0) {
                left = std::max(left, Ceiling(crossing));
            } else if (p.a[k] < 0) {
                right = std::min(right, Floor(crossing));
            } else if (p.b[k] * cy + p.c[k] < 0) {
                right = left - 1;
            }
        }
        if (left > right)
            continue;
        const float q = p.q0 + p.qy * cy + p.qx * (static_cast<float>(left) + 0.5f);
        float *d = depth + static_cast<std::size_t>(sy) * width + left;
        std::uint16_t *id = primitive + static_cast<std::size_t>(sy) * width + left;
        DepthRow(q, p.qx, index, right - left + 1, end - d, d, id);
    }
}

// A sample's colour as red, green and blue: the primitive's, darkened on a seam.
struct Rgb {
    int r, g, b;
};

constexpr int kSeamDark = 150; // of 256 taken away on a seam's centre line

// A seam darkens the samples within this many samples of it, fully those within a quarter.
constexpr float kSeamReach = 1.25f;

// What the resolve reads of a primitive with seams, packed: the seam lines (an unused one far away)
// and the colour.
struct SeamedShade {
    float a[3], b[3], c[3];
    std::uint32_t word;
    int id;
};

float SeamDistance(const SeamedShade &p, float cx, float cy)
{
    return std::min({p.a[0] * cx + p.b[0] * cy + p.c[0], p.a[1] * cx + p.b[1] * cy + p.c[1],
                     p.a[2] * cx + p.b[2] * cy + p.c[2]});
}

Rgb SampleColour(const SeamedShade &p, float cx, float cy)
{
    const Rgb base{static_cast<int>((p.word >> 16) & 0xFF), static_cast<int>((p.word >> 8) & 0xFF),
                   static_cast<int>(p.word & 0xFF)};
    const float nearest = SeamDistance(p, cx, cy);
    if (nearest >= kSeamReach)
        return base;
    const float strength = std::clamp(kSeamReach - nearest, 0.0f, 1.0f);
    const int keep = 256 - static_cast<int>(strength * kSeamDark);
    return {(base.r * keep) >> 8, (base.g * keep) >> 8, (base.b * keep) >> 8};
}

// The background by how far above or below the horizon the eye looks: the clear sky's blue overhead
// paling to the horizon, the ground from haze to fields below it.
std::uint32_t Background(float elevation)
{
    const auto mix = [](COLORREF a, COLORREF b, float f) {
        const auto c = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
        return PixelFromColour(
            MakeColour(c(RedOf(a), RedOf(b)), c(GreenOf(a), GreenOf(b)), c(BlueOf(a), BlueOf(b))));
    };
    if (elevation >= 0)
        return mix(MakeColour(190, 211, 234), kClearSky, std::sqrt(std::min(1.0f, elevation)));
    return mix(MakeColour(158, 166, 150), MakeColour(92, 112, 70), std::sqrt(std::min(1.0f, -elevation)));
}

} // namespace

std::vector<ScreenTriangle> ProjectWing(const Wing &wing, std::span<const COLORREF> colours,
                                        const Camera &camera, int width, int height)
{
    std::vector<ScreenTriangle> out;
    ProjectInto(out, wing, colours, camera, width, height, 1);
    return out;
}

int FlightFrame::PanelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return -1;
    return (ids[static_cast<std::size_t>(y) * width + x] & ~kMixed) - 1;
}

bool FlightFrame::IsMixed(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    return (ids[static_cast<std::size_t>(y) * width + x] & kMixed) != 0;
}

void RenderFlight(const Wing &wing, std::span<const COLORREF> colours, const Camera &camera,
                  RasterSurface &surface, FlightFrame &frame)
{
    const int width = surface.Width(), height = surface.Height();
    const int sampleWidth = 2 * width, sampleHeight = 2 * height;
    const std::size_t samples = static_cast<std::size_t>(sampleWidth) * sampleHeight;
    frame.width = width;
    frame.height = height;
    frame.ids.resize(static_cast<std::size_t>(width) * height);
    frame.sampleDepth.resize(samples);
    frame.samplePrimitive.resize(samples);
    frame.background.resize(static_cast<std::size_t>(width));

    ProjectInto(frame.triangles, wing, colours, camera, sampleWidth, sampleHeight, 2);
    std::vector<Primitive> primitives;
    primitives.reserve(frame.triangles.size());
    for (const ScreenTriangle &t : frame.triangles) {
        Primitive p;
        if (primitives.size() < kNoPrimitive && SetUp(t, sampleWidth, sampleHeight, p))
            primitives.push_back(p);
    }
    // Only the pixels the primitives may reach are cleared and resolved; the rest is background.
    Rect reach{width, height, 0, 0}; // pixels, right and bottom excluded
    for (const Primitive &p : primitives)
        reach = UnionRect(reach, {p.left / 2, p.top / 2, p.right / 2 + 1, p.bottom / 2 + 1});
    for (int sy = 2 * reach.top; sy < 2 * reach.bottom; ++sy) {
        const std::size_t first = static_cast<std::size_t>(sy) * sampleWidth + 2 * reach.left;
        const std::size_t count = static_cast<std::size_t>(2 * (reach.right - reach.left));
        std::memset(frame.sampleDepth.data() + first, 0, count * sizeof(float));
        std::memset(frame.samplePrimitive.data() + first, 0xFF, count * sizeof(std::uint16_t));
    }

    // What the resolve looks up for most pixels, packed apart from the rest.
    std::vector<std::uint32_t> words(primitives.size());
    std::vector<std::uint8_t> plain(primitives.size());
    std::vector<SeamedShade> seamed(primitives.size());
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        words[i] = primitives[i].word;
        plain[i] = static_cast<std::uint8_t>(primitives[i].seamCount == 0 ? primitives[i].id : 0xFF);
        SeamedShade &shade = seamed[i];
        for (int k = 0; k < 3; ++k) {
            shade.a[k] = primitives[i].seamA[k];
            shade.b[k] = primitives[i].seamB[k];
            shade.c[k] = primitives[i].seamC[k];
        }
        shade.word = primitives[i].word;
        shade.id = primitives[i].id;
        Rasterize(primitives[i], static_cast<std::uint16_t>(i), sampleWidth, sampleHeight,
                  frame.sampleDepth.data(), frame.samplePrimitive.data());
    }

    // The background follows the elevation the pixel looks at.
    constexpr int kRun = 16;
    const Vec3 forward = camera.Forward(), right = camera.Right(), up = camera.Up();
    const float focal = static_cast<float>(height) / 2 / std::tan(camera.fieldOfView / 2);
    const auto elevationAt = [&](float px, float py) {
        const float u = (px - static_cast<float>(width) / 2) / focal,
                    v = (static_cast<float>(height) / 2 - py) / focal;
        return (forward.y + right.y * u + up.y * v) / std::sqrt(1 + u * u + v * v);
    };
    std::array<std::uint32_t, 513> backgrounds;
    for (int k = 0; k <= 512; ++k)
        backgrounds[static_cast<std::size_t>(k)] = Background(static_cast<float>(k) / 256 - 1);

    std::uint32_t *bits = surface.Bits();
    const std::uint16_t *primitive = frame.samplePrimitive.data();
    for (int y = 0; y < height; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // The table's index in 1/256 steps, exact every kRun pixels and linear between; a row of one
        // colour (the sky straight overhead) is filled at once.
        std::uint32_t *row = frame.background.data();
        int k0 = static_cast<int>((elevationAt(0.5f, py) + 1) * 65536 + 128);
        for (int x0 = 0; x0 < width; x0 += kRun) {
            const int k1 =
                static_cast<int>((elevationAt(static_cast<float>(x0 + kRun) + 0.5f, py) + 1) * 65536 + 128);
            const int x1 = std::min(width, x0 + kRun);
            const int step = (k1 - k0) / kRun;
            if ((k0 >> 8) == (k1 >> 8) || std::min(k0, k1) >= 512 << 8 || std::max(k0, k1) < 0) {
                std::fill(row + x0, row + x1,
                          backgrounds[static_cast<std::size_t>(std::clamp(k0 >> 8, 0, 512))]);
            } else {
                for (int x = x0, k = k0; x < x1; ++x, k += step)
                    row[x] = backgrounds[static_cast<std::size_t>(std::clamp(k >> 8, 0, 512))];
            }
            k0 = k1;
        }
        const auto backgroundAt = [row](int x) { return row[x]; };
        const std::uint16_t *row0 = primitive + static_cast<std::size_t>(2 * y) * sampleWidth;
        const std::uint16_t *row1 = row0 + sampleWidth;
        std::uint32_t *out = bits + static_cast<std::size_t>(y) * width;
        std::uint8_t *ids = frame.ids.data() + static_cast<std::size_t>(y) * width;
        std::memcpy(out, row, static_cast<std::size_t>(width) * sizeof *out);
        std::memset(ids, 0, static_cast<std::size_t>(width));
        if (y < reach.top || y >= reach.bottom)
            continue;
        for (int x = reach.left; x < reach.right; ++x) {
            std::uint32_t upper, lower;
            std::memcpy(&upper, row0 + 2 * x, sizeof upper);
            std::memcpy(&lower, row1 + 2 * x, sizeof lower);
            const std::uint16_t s[4] = {row0[2 * x], row0[2 * x + 1], row1[2 * x], row1[2 * x + 1]};
            if (upper == lower && s[0] == s[1]) {
                if (s[0] == kNoPrimitive)
                    continue;
                if (plain[s[0]] != 0xFF) {
                    out[x] = words[s[0]];
                    ids[x] = plain[s[0]];
                    continue;
                }
                // A pixel whose centre lies further than any sample's reach from the seams is plain.
                const SeamedShade &p = seamed[s[0]];
                if (SeamDistance(p, static_cast<float>(2 * x + 1), static_cast<float>(2 * y + 1)) >=
                    kSeamReach + 1) {
                    out[x] = p.word;
                    ids[x] = static_cast<std::uint8_t>(p.id);
                    continue;
                }
            }
            int r = 0, g = 0, b = 0;
            int id[4];
            for (int k = 0; k < 4; ++k) {
                const float cx = static_cast<float>(2 * x + (k & 1)) + 0.5f;
                const float cy = static_cast<float>(2 * y + (k >> 1)) + 0.5f;
                Rgb c;
                if (s[k] == kNoPrimitive || plain[s[k]] != 0xFF) {
                    const std::uint32_t w = s[k] == kNoPrimitive ? backgroundAt(x) : words[s[k]];
                    c = {static_cast<int>((w >> 16) & 0xFF), static_cast<int>((w >> 8) & 0xFF),
                         static_cast<int>(w & 0xFF)};
                    id[k] = s[k] == kNoPrimitive ? 0 : plain[s[k]];
                } else {
                    c = SampleColour(seamed[s[k]], cx, cy);
                    id[k] = seamed[s[k]].id;
                }
                r += c.r;
                g += c.g;
                b += c.b;
            }
            out[x] = 0xFF000000u | static_cast<std::uint32_t>(((r + 2) >> 2) << 16) |
                     static_cast<std::uint32_t>(((g + 2) >> 2) << 8) |
                     static_cast<std::uint32_t>((b + 2) >> 2);
            // The id most samples show, the earlier sample on a tie.
            int best = id[0], bestCount = 0;
            for (int k = 0; k < 4; ++k) {
                const int count = (id[k] == id[0]) + (id[k] == id[1]) + (id[k] == id[2]) + (id[k] == id[3]);
                if (count > bestCount) {
                    best = id[k];
                    bestCount = count;
                }
            }
            ids[x] = static_cast<std::uint8_t>(best | (bestCount < 4 ? kMixed : 0));
        }
    }
}
