#include "picture/DesignPicture.h"

#include "engine/CanopyView.h"
#include "picture/PictureTexts.h"
#include "picture/PngEncoder.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kColourBits = 0xFFFFFFu;

bool IsBlack(std::uint32_t word)
{
    return (word & kColourBits) == 0;
}

} // namespace

CanopyCutout CutOutCanopy(const RasterSurface &surface)
{
    if (surface.Width() < kDrawAreaLeft + kDrawAreaWidth || surface.Height() < kDrawAreaTop + kDrawAreaHeight)
        return {};
    const int wordsPerLine = surface.Width();
    const std::uint32_t *area = surface.Bits() + kDrawAreaTop * wordsPerLine + kDrawAreaLeft;
    const auto word = [&](int x, int y) { return area[static_cast<std::ptrdiff_t>(y) * wordsPerLine + x]; };
    const auto at = [](int x, int y) { return static_cast<std::size_t>(y) * kDrawAreaWidth + x; };

    // Outside is every pixel that is not black and that a path from the edge of the area reaches through
    // pixels that are not black, stepping across and down only, as the fills of the canopy never pass
    // between two diagonally touching outline pixels.
    std::vector<bool> outside(static_cast<std::size_t>(kDrawAreaWidth) * kDrawAreaHeight, false);
    std::vector<std::pair<int, int>> pending;
    const auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kDrawAreaWidth || y >= kDrawAreaHeight || outside[at(x, y)] ||
            IsBlack(word(x, y)))
            return;
        outside[at(x, y)] = true;
        pending.emplace_back(x, y);
    };
    for (int x = 0; x < kDrawAreaWidth; ++x) {
        reach(x, 0);
        reach(x, kDrawAreaHeight - 1);
    }
    for (int y = 0; y < kDrawAreaHeight; ++y) {
        reach(0, y);
        reach(kDrawAreaWidth - 1, y);
    }
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        reach(x - 1, y);
        reach(x + 1, y);
        reach(x, y - 1);
        reach(x, y + 1);
    }

    int left = kDrawAreaWidth, top = kDrawAreaHeight, right = -1, bottom = -1;
    for (int y = 0; y < kDrawAreaHeight; ++y)
        for (int x = 0; x < kDrawAreaWidth; ++x)
            if (!outside[at(x, y)]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};

    CanopyCutout cutout;
    cutout.width = right - left + 1;
    cutout.height = bottom - top + 1;
    cutout.left = left;
    cutout.top = top;
    cutout.pixels.reserve(static_cast<std::size_t>(cutout.width) * static_cast<std::size_t>(cutout.height));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            cutout.pixels.push_back(outside[at(x, y)] ? 0u : 0xFF000000u | (word(x, y) & kColourBits));
    return cutout;
}

std::string DesignPicturePng(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies,
                             int scale)
{
    const CanopyCutout cutout = CutOutCanopy(surface);
    if (cutout.pixels.empty())
        return {};
    const PixelBlock block{cutout.pixels.data(), cutout.width, cutout.height, cutout.width};
    return EncodePng(block, scale, DesignPictureTexts(kind, canopies), PngOptions{true, true});
}
