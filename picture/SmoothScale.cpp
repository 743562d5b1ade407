#include "picture/SmoothScale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

// The weighted sum of one source row's pixels from `x` on: `first` of the first, `each` of every
// further one while more than `each` of the whole is left, the rest of the last (`last` the row's last
// pixel, each shown `blockSize` times).
Channels SumAlong(const std::uint32_t *row, int blockSize, int last, int x, int first, int each)
{
    std::uint32_t blue = 0, green = 0, red = 0, alpha = 0;
    int index = x / blockSize;
    int phase = x % blockSize;
    const auto add = [&](std::uint32_t weight) {
        const std::uint32_t pixel = row[std::min(index, last)];
        blue += (pixel & 0xff) * weight;
        green += ((pixel >> 8) & 0xff) * weight;
        red += ((pixel >> 16) & 0xff) * weight;
        alpha += (pixel >> 24) * weight;
    };
    const auto step = [&] {
        if (++phase == blockSize) {
            phase = 0;
            ++index;
        }
    };
    add(static_cast<std::uint32_t>(first));
    int left = kWhole - first;
    for (; left > each; left -= each) {
        step();
        add(static_cast<std::uint32_t>(each));
    }
    step();
    add(static_cast<std::uint32_t>(left));
    return Channels{{blue, green, red, alpha}};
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

} // namespace

std::vector<std::uint32_t> ScaleDownSmoothly(const std::vector<std::uint32_t> &pixels, int width, int height,
                                             int blockSize, int toWidth, int toHeight)
{
    const int fromWidth = width * blockSize;
    const int fromHeight = height * blockSize;
    const std::vector<int> xPoints = FirstPoints(fromWidth, toWidth);
    const std::vector<int> yPoints = FirstPoints(fromHeight, toHeight);
    const std::vector<int> xAreas = AreaPoints(fromWidth, toWidth);
    const std::vector<int> yAreas = AreaPoints(fromHeight, toHeight);
    // Each source row's sums along x, a sixteenth of them as the vertical pass takes them: the rows of a
    // block are the same row, so each is summed once, however large the block.
    const std::size_t columns = static_cast<std::size_t>(toWidth);
    std::vector<Channels> along(static_cast<std::size_t>(height) * columns);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *row = pixels.data() + static_cast<std::size_t>(y) * width;
        Channels *sums = along.data() + static_cast<std::size_t>(y) * columns;
        for (std::size_t x = 0; x < columns; ++x) {
            sums[x] = SumAlong(row, blockSize, width - 1, xPoints[x], xAreas[x] & 0xffff, xAreas[x] >> 16);
            for (std::uint32_t &channel : sums[x].c)
                channel >>= 4;
        }
    }
    std::vector<std::uint32_t> scaled(columns * static_cast<std::size_t>(toHeight));
    // The last weight may fall on the row past the edge with nothing of it taken: the edge's own stands in.
    const auto sumsOf = [&](int y) {
        return along.data() + static_cast<std::size_t>(std::min(y / blockSize, height - 1)) * columns;
    };
    for (int y = 0; y < toHeight; ++y) {
        const int eachY = yAreas[static_cast<std::size_t>(y)] >> 16;
        const int firstY = yAreas[static_cast<std::size_t>(y)] & 0xffff;
        std::uint32_t *out = scaled.data() + static_cast<std::size_t>(y) * columns;
        for (std::size_t x = 0; x < columns; ++x) {
            int sourceY = yPoints[static_cast<std::size_t>(y)];
            Channels sum;
            const auto add = [&sum, &x](const Channels *row, int weight) {
                for (int k = 0; k < 4; ++k)
                    sum.c[k] += row[x].c[k] * static_cast<std::uint32_t>(weight);
            };
            add(sumsOf(sourceY), firstY);
            int left = kWhole - firstY;
            for (; left > eachY; left -= eachY)
                add(sumsOf(++sourceY), eachY);
            add(sumsOf(++sourceY), left);
            std::uint32_t pixel = 0;
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t value = sum.c[k] >> 24;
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
