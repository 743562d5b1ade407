#include "picture/SmoothScale.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A picture of 29 x 11 with stripes of four colours, a transparent column and a lone pixel, so that
// every output pixel of a reduction mixes different neighbours.
std::vector<std::uint32_t> Striped(int width, int height)
{
    const std::uint32_t colours[] = {0xffd70018u, 0xff0b2a8cu, 0xffffffffu, 0xff000000u};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(x == 3 ? 0u : colours[(x / 2 + y) % 4]);
    pixels[5 * width + 17] = 0xff20c020u;
    return pixels;
}

std::vector<std::uint32_t> Enlarged(const std::vector<std::uint32_t> &pixels, int width, int height,
                                    int block)
{
    std::vector<std::uint32_t> large;
    for (int y = 0; y < height * block; ++y)
        for (int x = 0; x < width * block; ++x)
            large.push_back(pixels[static_cast<std::size_t>(y / block) * width + x / block]);
    return large;
}

struct Reduction {
    int block;
    int toWidth;
    int toHeight;
};

class SmoothScaleTest : public ::testing::TestWithParam<Reduction>
{
};

// A source shown in blocks is read as the picture enlarged first would be: each pixel, the edges
// included, the same as the reduction of a copy enlarged pixel by pixel.
TEST_P(SmoothScaleTest, BlocksAreReadAsTheEnlargedPicture)
{
    const Reduction reduction = GetParam();
    constexpr int kWidth = 29, kHeight = 11;
    const std::vector<std::uint32_t> pixels = Striped(kWidth, kHeight);
    const std::vector<std::uint32_t> large = Enlarged(pixels, kWidth, kHeight, reduction.block);
    EXPECT_EQ(
        ScaleDownSmoothly(pixels, kWidth, kHeight, reduction.block, reduction.toWidth, reduction.toHeight),
        ScaleDownSmoothly(large, kWidth * reduction.block, kHeight * reduction.block, 1, reduction.toWidth,
                          reduction.toHeight));
}

// One colour stays that colour at any reduction: the parts of each pixel's area add up to a whole, and
// a transparent picture stays wholly transparent.
TEST_P(SmoothScaleTest, OneColourStaysItself)
{
    const Reduction reduction = GetParam();
    for (const std::uint32_t colour : {0xffd70018u, 0xffffffffu, 0u}) {
        const std::vector<std::uint32_t> pixels(29 * 11, colour);
        const std::vector<std::uint32_t> scaled =
            ScaleDownSmoothly(pixels, 29, 11, reduction.block, reduction.toWidth, reduction.toHeight);
        ASSERT_EQ(scaled.size(), static_cast<std::size_t>(reduction.toWidth) * reduction.toHeight);
        for (const std::uint32_t pixel : scaled)
            ASSERT_EQ(pixel, colour) << std::hex << colour;
    }
}

INSTANTIATE_TEST_SUITE_P(Reductions, SmoothScaleTest,
                         ::testing::Values(Reduction{1, 1, 1}, Reduction{1, 28, 10}, Reduction{1, 14, 5},
                                           Reduction{1, 3, 2}, Reduction{2, 57, 21}, Reduction{2, 40, 15},
                                           Reduction{3, 86, 32}, Reduction{3, 31, 11}, Reduction{8, 231, 87},
                                           Reduction{8, 100, 37}));

// The colour of a pixel partly covered comes back from its premultiplied form: opaque and transparent
// pixels are kept as they are, a half-covered one has its colour divided by its alpha (none of these
// lies half way, where the processor's estimate of the reciprocal decides).
TEST(Unpremultiply, DividesTheColourByTheAlpha)
{
    std::vector<std::uint32_t> pixels{0xffd70018u, 0u, 0x80412011u, 0x01010101u, 0x40400000u};
    Unpremultiply(pixels);
    EXPECT_EQ(pixels[0], 0xffd70018u);
    EXPECT_EQ(pixels[1], 0u);
    EXPECT_EQ(pixels[2], 0x80814022u);
    EXPECT_EQ(pixels[3], 0x01ffffffu);
    EXPECT_EQ(pixels[4], 0x40ff0000u);
}

} // namespace
