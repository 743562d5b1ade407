#include "flight/ColourVision.h"

#include "engine/RasterSurface.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// clang-format off
constexpr VisionMatrix kNormal = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr VisionMatrix kProtanopia = {
    { 0.152286f,  1.052583f, -0.204868f},
    { 0.114503f,  0.786281f,  0.099216f},
    {-0.003882f, -0.048116f,  1.051998f}};
constexpr VisionMatrix kDeuteranopia = {
    { 0.367322f,  0.860646f, -0.227968f},
    { 0.280085f,  0.672501f,  0.047413f},
    {-0.011820f,  0.042940f,  0.968881f}};
constexpr VisionMatrix kTritanopia = {
    { 1.255528f, -0.076749f, -0.178779f},
    {-0.078411f,  0.930809f,  0.147602f},
    { 0.004733f,  0.691367f,  0.303900f}};
// clang-format on

// The curve back to levels by a table of this many steps of linear light: within a level of the curve
// itself, and what both the colour and the picture use, so they agree.
constexpr int kEncodeSteps = 16384;

struct Curves {
    std::array<float, 256> linear;
    std::array<std::uint8_t, kEncodeSteps + 1> encoded;

    Curves()
    {
        for (int i = 0; i < 256; ++i)
            linear[static_cast<std::size_t>(i)] = LinearFromSrgb(static_cast<float>(i) / 255);
        for (int i = 0; i <= kEncodeSteps; ++i)
            encoded[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
                std::lround(SrgbFromLinear(static_cast<float>(i) / kEncodeSteps) * 255));
    }
};

const Curves &TheCurves()
{
    static const Curves curves;
    return curves;
}

// A pixel word (0xffRRGGBB) as the matrix sees it.
std::uint32_t Apply(const VisionMatrix &m, std::uint32_t word)
{
    const Curves &curves = TheCurves();
    const float in[3] = {curves.linear[(word >> 16) & 0xFF], curves.linear[(word >> 8) & 0xFF],
                         curves.linear[word & 0xFF]};
    std::uint32_t result = 0xFF000000u;
    for (int r = 0; r < 3; ++r) {
        const float v = std::clamp(m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2], 0.0f, 1.0f);
        const int level = curves.encoded[static_cast<std::size_t>(std::lround(v * kEncodeSteps))];
        result |= static_cast<std::uint32_t>(level) << (16 - 8 * r);
    }
    return result;
}

} // namespace

const VisionMatrix &MatrixOf(Vision vision)
{
    switch (vision) {
    case Vision::Protanopia:
        return kProtanopia;
    case Vision::Deuteranopia:
        return kDeuteranopia;
    case Vision::Tritanopia:
        return kTritanopia;
    case Vision::Normal:
        break;
    }
    return kNormal;
}

float LinearFromSrgb(float encoded)
{
    return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

float SrgbFromLinear(float linear)
{
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

COLORREF SimulateVision(COLORREF colour, Vision vision)
{
    if (vision == Vision::Normal)
        return colour & 0xFFFFFFu;
    return ColourFromPixel(Apply(MatrixOf(vision), PixelFromColour(colour)));
}

void SimulateVision(RasterSurface &surface, Vision vision)
{
    if (vision == Vision::Normal)
        return;
    const VisionMatrix &m = MatrixOf(vision);
    std::uint32_t *bits = surface.Bits();
    const std::size_t count = static_cast<std::size_t>(surface.Width()) * surface.Height();
    // A picture is mostly runs of one colour: the last one is kept.
    std::uint32_t lastIn = 0, lastOut = Apply(m, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t word = bits[i] & 0xFFFFFFu;
        if (word != lastIn) {
            lastIn = word;
            lastOut = Apply(m, word);
        }
        bits[i] = lastOut;
    }
}
