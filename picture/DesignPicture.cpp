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
    // between two diagonally touching outline pixels. Filled a run of a row at a time: a seed grows to
    // the whole run it lies in, and each run of open pixels above and below it becomes one seed.
    std::vector<std::uint8_t> outside(static_cast<std::size_t>(kDrawAreaWidth) * kDrawAreaHeight, 0);
    const auto open = [&](int x, int y) { return !outside[at(x, y)] && !IsBlack(word(x, y)); };
    std::vector<std::pair<int, int>> pending;
    const auto seedRuns = [&](int from, int to, int y) {
        if (y < 0 || y >= kDrawAreaHeight)
            return;
        for (int x = from; x <= to; ++x)
            if (open(x, y) && (x == from || !open(x - 1, y)))
                pending.emplace_back(x, y);
    };
    seedRuns(0, kDrawAreaWidth - 1, 0);
    seedRuns(0, kDrawAreaWidth - 1, kDrawAreaHeight - 1);
    for (int y = 0; y < kDrawAreaHeight; ++y) {
        seedRuns(0, 0, y);
        seedRuns(kDrawAreaWidth - 1, kDrawAreaWidth - 1, y);
    }
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (!open(x, y))
            continue;
        int from = x, to = x;
        while (from > 0 && open(from - 1, y))
            --from;
        while (to < kDrawAreaWidth - 1 && open(to + 1, y))
            ++to;
        std::fill(outside.begin() + static_cast<std::ptrdiff_t>(at(from, y)),
                  outside.begin() + static_cast<std::ptrdiff_t>(at(to, y)) + 1, std::uint8_t{1});
        seedRuns(from, to, y - 1);
        seedRuns(from, to, y + 1);
    }

    int left = kDrawAreaWidth, top = kDrawAreaHeight, right = -1, bottom = -1;
    for (int y = 0; y < kDrawAreaHeight; ++y) {
        const std::uint8_t *row = outside.data() + at(0, y);
        int first = 0;
        while (first < kDrawAreaWidth && row[first])
            ++first;
        if (first == kDrawAreaWidth)
            continue;
        int last = kDrawAreaWidth - 1;
        while (row[last])
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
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
