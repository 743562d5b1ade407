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
    const auto line = [&](int y) { return area + static_cast<std::ptrdiff_t>(y) * wordsPerLine; };

    // Outside is every pixel that is not black and that a path from the edge of the area reaches through
    // pixels that are not black, stepping across and down only, as the fills of the canopy never pass
    // between two diagonally touching outline pixels. Each pixel is looked at once, to cut its row into
    // runs of pixels that are not black; the fill then goes from run to run, a run reaching every run of
    // the rows above and below that shares a column with it, from the runs that touch the area's edge.
    struct Run {
        int from, to; // the first and last pixel
    };
    std::vector<Run> runs;
    runs.reserve(4096);
    std::vector<int> firstRun(kDrawAreaHeight + 1);
    for (int y = 0; y < kDrawAreaHeight; ++y) {
        firstRun[static_cast<std::size_t>(y)] = static_cast<int>(runs.size());
        const std::uint32_t *row = line(y);
        for (int x = 0; x < kDrawAreaWidth;) {
            while (x < kDrawAreaWidth && IsBlack(row[x]))
                ++x;
            if (x == kDrawAreaWidth)
                break;
            const int from = x;
            while (x < kDrawAreaWidth && !IsBlack(row[x]))
                ++x;
            runs.push_back({from, x - 1});
        }
    }
    firstRun[kDrawAreaHeight] = static_cast<int>(runs.size());
    const auto rowRuns = [&](int y) {
        return std::pair{runs.begin() + firstRun[static_cast<std::size_t>(y)],
                         runs.begin() + firstRun[static_cast<std::size_t>(y) + 1]};
    };

    std::vector<std::uint8_t> outside(runs.size(), 0);
    std::vector<std::pair<int, int>> pending; // a run's index and its row
    const auto reach = [&](int index, int y) {
        if (!outside[static_cast<std::size_t>(index)]) {
            outside[static_cast<std::size_t>(index)] = 1;
            pending.emplace_back(index, y);
        }
    };
    for (int y = 0; y < kDrawAreaHeight; ++y) {
        const int first = firstRun[static_cast<std::size_t>(y)],
                  end = firstRun[static_cast<std::size_t>(y) + 1];
        if (first == end)
            continue;
        if (y == 0 || y == kDrawAreaHeight - 1) {
            for (int i = first; i < end; ++i)
                reach(i, y);
            continue;
        }
        if (runs[static_cast<std::size_t>(first)].from == 0)
            reach(first, y);
        if (runs[static_cast<std::size_t>(end) - 1].to == kDrawAreaWidth - 1)
            reach(end - 1, y);
    }
    while (!pending.empty()) {
        const auto [index, y] = pending.back();
        pending.pop_back();
        const Run run = runs[static_cast<std::size_t>(index)];
        for (const int next : {y - 1, y + 1}) {
            if (next < 0 || next >= kDrawAreaHeight)
                continue;
            const auto [begin, end] = rowRuns(next);
            // The first run of that row that ends at or after this one's first pixel, and each after it
            // that starts at or before this one's last.
            auto other = std::lower_bound(begin, end, run.from, [](const Run &r, int x) { return r.to < x; });
            for (; other != end && other->from <= run.to; ++other)
                reach(static_cast<int>(other - runs.begin()), next);
        }
    }

    // A row's first pixel that is not outside: its first pixel, unless a run outside starts there, then
    // the black pixel after that run; likewise its last.
    int left = kDrawAreaWidth, top = kDrawAreaHeight, right = -1, bottom = -1;
    for (int y = 0; y < kDrawAreaHeight; ++y) {
        const auto [begin, end] = rowRuns(y);
        int first = 0, last = kDrawAreaWidth - 1;
        if (begin != end && begin->from == 0 && outside[static_cast<std::size_t>(begin - runs.begin())])
            first = begin->to + 1;
        if (first == kDrawAreaWidth)
            continue;
        const auto back = end - 1;
        if (begin != end && back->to == kDrawAreaWidth - 1 &&
            outside[static_cast<std::size_t>(back - runs.begin())])
            last = back->from - 1;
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
    cutout.pixels.resize(static_cast<std::size_t>(cutout.width) * static_cast<std::size_t>(cutout.height));
    std::uint32_t *to = cutout.pixels.data();
    for (int y = top; y <= bottom; ++y, to += cutout.width) {
        const std::uint32_t *row = line(y);
        // Every pixel opaque, then the runs outside made transparent.
        for (int x = left; x <= right; ++x)
            to[x - left] = 0xFF000000u | (row[x] & kColourBits);
        const auto [begin, end] = rowRuns(y);
        for (auto run = begin; run != end; ++run)
            if (outside[static_cast<std::size_t>(run - runs.begin())]) {
                const int from = std::max(run->from, left), last = std::min(run->to, right);
                if (from <= last)
                    std::fill(to + (from - left), to + (last - left) + 1, 0u);
            }
    }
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
