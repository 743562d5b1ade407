#include "picture/SmoothScale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// 1 << 14 is a whole source pixel; each destination pixel sums its source pixels' parts of it.
constexpr int kWhole = 1 << 14;

// The first source pixel each destination pixel covers, along one side of `from` pixels.
std::vector<int> FirstPoints(int from, int to)
{
    std::vector<int> points(static_cast<std::size_t>(to));
    const std::int64_t step = (static_cast<std::int64_t>(from) << 16) / to;
    std::int64_t position = 0;
    for (int i = 0; i < to; ++i) {
        points[static_cast<std::size_t>(i)] = static_cast<int>(position >> 16);
        position += step;
    }
    return points;
}

// For each destination pixel: the part of its first source pixel it takes (low 16 bits) and the part
// each further whole source pixel gives (high 16 bits), both in kWhole units.
std::vector<int> AreaPoints(int from, int to)
{
    std::vector<int> points(static_cast<std::size_t>(to));
    const std::int64_t step = (static_cast<std::int64_t>(from) << 16) / to;
    const int perPixel = static_cast<int>(((static_cast<std::int64_t>(to) << 14) + from - 1) / from);
    std::int64_t position = 0;
    for (int i = 0; i < to; ++i) {
        const int first = static_cast<int>(((0x10000 - (position & 0xffff)) * perPixel) >> 16);
        points[static_cast<std::size_t>(i)] = first | (perPixel << 16);
        position += step;
    }
    return points;
}

struct Channels {
    std::uint32_t c[4] = {0, 0, 0, 0}; // blue, green, red, alpha
};

// One source pixel (or row) and its weight in a destination pixel's sum.
struct Tap {
    int source;
    std::uint32_t weight;
};

// Each destination pixel's taps along one side, in order: `first` of the first source pixel, `each` of
// every further one while more than `each` of the whole is left, the rest of the last, as Qt sums them.
// A source pixel shown `blockSize` times is one pixel of the original, so its taps are added into one:
// the sum is the same, the weights being whole numbers. The last tap may lie past the edge with nothing
// of it taken; the edge's own pixel stands in. `starts` gets each destination pixel's first tap and, at
// the end, their count.
std::vector<Tap> TapsAlong(int from, int to, int blockSize, int last, std::vector<std::size_t> &starts)
{
    const std::vector<int> points = FirstPoints(from, to);
    const std::vector<int> areas = AreaPoints(from, to);
    std::vector<Tap> taps;
    taps.reserve(static_cast<std::size_t>(to) * (static_cast<std::size_t>(from / to) + 3));
    starts.assign(static_cast<std::size_t>(to) + 1, 0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(to); ++i) {
        starts[i] = taps.size();
        int position = points[i];
        const auto add = [&](int weight) {
            const int source = std::min(position / blockSize, last);
            if (taps.size() > starts[i] && taps.back().source == source)
                taps.back().weight += static_cast<std::uint32_t>(weight);
            else
                taps.push_back({source, static_cast<std::uint32_t>(weight)});
        };
        const int first = areas[i] & 0xffff;
        const int each = areas[i] >> 16;
        add(first);
        int left = kWhole - first;
        for (; left > each; left -= each) {
            ++position;
            add(each);
        }
        ++position;
        add(left);
    }
    starts.back() = taps.size();
    return taps;
}

// 255 / alpha as Qt's conversion computes it where the processor has SSE: the processor's estimate of the
// reciprocal, one Newton-Raphson step, times 255. The estimate differs between processors, and so may a
// colour that lies half way; the same processor gives the same pixels as Qt.
float InverseAlpha(float alpha)
{
#if defined(__SSE__)
    const __m128 a = _mm_set_ss(alpha);
    __m128 inverse = _mm_rcp_ss(a);
    inverse = _mm_sub_ss(_mm_add_ss(inverse, inverse), _mm_mul_ss(inverse, _mm_mul_ss(inverse, a)));
    return _mm_cvtss_f32(_mm_mul_ss(inverse, _mm_set_ss(255.0f)));
#else
    return 255.0f / alpha;
#endif
}

int RoundToEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

// The weighted sum of a row's pixels over one destination pixel's taps, each channel apart, a sixteenth
// of it as the vertical pass takes it. With SSE2 two taps take one multiply-add of 16-bit lanes: a
// channel is at most 255 and a weight at most kWhole, so every product and sum is the exact integer.
Channels SumOfTaps(const std::uint32_t *row, const Tap *tap, const Tap *end)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = zero;
    for (; tap < end; tap += 2) {
        const bool pair = tap + 1 < end;
        const std::uint32_t second = pair ? row[tap[1].source] : 0;
        const std::uint32_t weights = tap->weight | (pair ? tap[1].weight : 0) << 16;
        // Bytes blue1 blue2 green1 green2 ..., widened to 16 bits, times weight1 weight2 ...
        const __m128i pixels =
            _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[tap->source])),
                                                _mm_cvtsi32_si128(static_cast<int>(second))),
                              zero);
        sum = _mm_add_epi32(sum, _mm_madd_epi16(pixels, _mm_set1_epi32(static_cast<int>(weights))));
    }
    Channels channels;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(channels.c), _mm_srli_epi32(sum, 4));
    return channels;
#else
    std::uint32_t blue = 0, green = 0, red = 0, alpha = 0;
    for (; tap < end; ++tap) {
        const std::uint32_t pixel = row[tap->source];
        blue += (pixel & 0xff) * tap->weight;
        green += ((pixel >> 8) & 0xff) * tap->weight;
        red += ((pixel >> 16) & 0xff) * tap->weight;
        alpha += (pixel >> 24) * tap->weight;
    }
    return Channels{{blue >> 4, green >> 4, red >> 4, alpha >> 4}};
#endif
}

} // namespace

std::vector<std::uint32_t> ScaleDownSmoothly(const std::vector<std::uint32_t> &pixels, int width, int height,
                                             int blockSize, int toWidth, int toHeight)
{
    std::vector<std::size_t> xStarts, yStarts;
    const std::vector<Tap> xTaps = TapsAlong(width * blockSize, toWidth, blockSize, width - 1, xStarts);
    const std::vector<Tap> yTaps = TapsAlong(height * blockSize, toHeight, blockSize, height - 1, yStarts);
    // Each source row's sums along x, a sixteenth of them as the vertical pass takes them: the rows of a
    // block are the same row, so each is summed once, however large the block.
    const std::size_t columns = static_cast<std::size_t>(toWidth);
    std::vector<Channels> along(static_cast<std::size_t>(height) * columns);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *row = pixels.data() + static_cast<std::size_t>(y) * width;
        Channels *sums = along.data() + static_cast<std::size_t>(y) * columns;
        for (std::size_t x = 0; x < columns; ++x)
            sums[x] = SumOfTaps(row, xTaps.data() + xStarts[x], xTaps.data() + xStarts[x + 1]);
    }
    std::vector<std::uint32_t> scaled(columns * static_cast<std::size_t>(toHeight));
    std::vector<Channels> sum(columns);
    for (int y = 0; y < toHeight; ++y) {
        std::fill(sum.begin(), sum.end(), Channels{});
        for (std::size_t t = yStarts[static_cast<std::size_t>(y)];
             t < yStarts[static_cast<std::size_t>(y) + 1]; ++t) {
            const Channels *row = along.data() + static_cast<std::size_t>(yTaps[t].source) * columns;
            const std::uint32_t weight = yTaps[t].weight;
            for (std::size_t x = 0; x < columns; ++x)
                for (int k = 0; k < 4; ++k)
                    sum[x].c[k] += row[x].c[k] * weight;
        }
        std::uint32_t *out = scaled.data() + static_cast<std::size_t>(y) * columns;
        for (std::size_t x = 0; x < columns; ++x) {
            std::uint32_t pixel = 0;
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t value = sum[x].c[k] >> 24;
                pixel |= (value > 255 ? 255 : value) << (8 * k);
            }
            out[x] = pixel;
        }
    }
    return scaled;
}

void Unpremultiply(std::vector<std::uint32_t> &pixels)
{
    for (std::uint32_t &pixel : pixels) {
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 255)
            continue;
        if (alpha == 0) {
            pixel = 0;
            continue;
        }
        const float factor = InverseAlpha(static_cast<float>(alpha));
        std::uint32_t straight = alpha << 24;
        for (int k = 0; k < 3; ++k) {
            const float value = static_cast<float>((pixel >> (8 * k)) & 0xff) * factor;
            straight |= static_cast<std::uint32_t>(std::clamp(RoundToEven(value), 0, 255)) << (8 * k);
        }
        pixel = straight;
    }
}
