#include "engine/ViewChange.h"

#include "engine/CanopyView.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TOVRILA_COPY_SSE2 1
#endif

namespace {

// The first pixel from x on where the two rows differ, or end. Four pixels a step where SSE2 is there:
// a click's rows are mostly runs of dozens of pixels.
int FirstDifferent(const std::uint32_t *was, const std::uint32_t *now, int x, int end)
{
#ifdef TOVRILA_COPY_SSE2
    for (; x + 4 <= end; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(was + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(now + x));
        const unsigned same = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, b))));
        if (same != 0xF)
            return x + std::countr_one(same);
    }
#endif
    while (x < end && was[x] == now[x])
        ++x;
    return x;
}

// The end of the run from x on whose pixels went from was[x] to now[x].
int RunEnd(const std::uint32_t *was, const std::uint32_t *now, int x, int end)
{
    const std::uint32_t before = was[x], after = now[x];
    ++x;
#ifdef TOVRILA_COPY_SSE2
    const __m128i from = _mm_set1_epi32(static_cast<int>(before)),
                  to = _mm_set1_epi32(static_cast<int>(after));
    for (; x + 4 <= end; x += 4) {
        const __m128i a = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(was + x)), from);
        const __m128i b = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(now + x)), to);
        const unsigned same = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(a, b))));
        if (same != 0xF)
            return x + std::countr_one(same);
    }
#endif
    while (x < end && was[x] == before && now[x] == after)
        ++x;
    return x;
}

} // namespace

void CViewCopy::Update(CCanopyView &view, CViewChange *change)
{
    const int count = view.PanelCount();
    if (change) {
        for (int row = 0; row < std::min(static_cast<int>(colours.size()), count); ++row) {
            const COLORREF was = colours[static_cast<std::size_t>(row)];
            if (was != view.Panel(row).colour)
                change->colours.push_back({row, was, view.Panel(row).colour});
        }
        change->colours.shrink_to_fit();
    }
    colours.resize(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        colours[static_cast<std::size_t>(row)] = view.Panel(row).colour;

    const Rect written = view.TakePictureChanges();
    const RasterSurface *picture = view.Picture();
    if (!picture) {
        hadPicture = false;
        pixels.clear();
        return;
    }
    const int width = picture->Width();
    const std::size_t size = std::size_t(width) * picture->Height();
    if (!hadPicture || pixels.size() != size) {
        // The first picture of the view: there is nothing to compare it with.
        if (change)
            change->redraw = !change->colours.empty();
        pixels.assign(picture->Bits(), picture->Bits() + size);
        hadPicture = true;
        return;
    }

    const Rect part{std::max(written.left, 0), std::max(written.top, 0), std::min(written.right, width),
                    std::min(written.bottom, picture->Height())};
    if (part.IsEmpty())
        return;
    runs.clear();
    Rect bounds{part.right, part.bottom, part.left, part.top};
    for (int y = part.top; y < part.bottom; ++y) {
        std::uint32_t *was = pixels.data() + std::size_t(y) * width;
        const std::uint32_t *now = picture->Bits() + std::size_t(y) * width;
        const std::size_t bytes = std::size_t(part.right - part.left) * sizeof *now;
        if (std::memcmp(was + part.left, now + part.left, bytes) == 0)
            continue;
        for (int x = part.left; change;) {
            x = FirstDifferent(was, now, x, part.right);
            if (x >= part.right)
                break;
            const int start = x;
            x = RunEnd(was, now, x, part.right);
            runs.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(start),
                            static_cast<std::uint16_t>(x - start), was[start], now[start]});
            bounds = {std::min(bounds.left, start), std::min(bounds.top, y), std::max(bounds.right, x),
                      y + 1};
        }
        std::memcpy(was + part.left, now + part.left, bytes);
    }
    // The runs are gathered in a vector kept for the next time and the change takes exactly their room.
    if (change && !runs.empty()) {
        change->pixels.assign(runs.begin(), runs.end());
        change->bounds = UnionRect(change->bounds, bounds);
    }
}

void CViewChange::Apply(CCanopyView &view, bool forward) const
{
    for (const ColourChange &c : colours)
        view.SetPanelColour(c.row, forward ? c.after : c.before);
    if (redraw) {
        view.MarkDirty();
        return;
    }
    if (pixels.empty())
        return;
    RasterSurface *picture = view.EditPicture(bounds);
    if (!picture)
        return;
    for (const PixelRun &run : pixels) {
        std::uint32_t *at = picture->Bits() + std::size_t(run.y) * picture->Width() + run.x;
        std::fill(at, at + run.length, forward ? run.after : run.before);
    }
}

std::size_t CViewChange::Bytes() const
{
    return pixels.capacity() * sizeof(PixelRun) + colours.capacity() * sizeof(ColourChange);
}
