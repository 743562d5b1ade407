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

#ifdef TOVRILA_COPY_SSE2
__m128i Load4(const std::uint32_t *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// Bit i set for each of the sixteen lanes whose four masks are all ones.
unsigned Mask16(__m128i a, __m128i b, __m128i c, __m128i d)
{
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d))));
}
#endif

// The first pixel from x on where the two rows differ, or end. Sixteen pixels a step where SSE2 is
// there, as the fill paints them: a click's rows hold runs of dozens to hundreds of pixels.
int FirstDifferent(const std::uint32_t *was, const std::uint32_t *now, int x, int end)
{
#ifdef TOVRILA_COPY_SSE2
    for (; x + 16 <= end; x += 16) {
        const auto same = [&](int k) { return _mm_cmpeq_epi32(Load4(was + x + k), Load4(now + x + k)); };
        const unsigned mask = Mask16(same(0), same(4), same(8), same(12));
        if (mask != 0xFFFF)
            return x + std::countr_one(mask);
    }
    for (; x + 4 <= end; x += 4) {
        const unsigned same = static_cast<unsigned>(
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(Load4(was + x), Load4(now + x)))));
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
    const auto same = [&](int at) {
        return _mm_and_si128(_mm_cmpeq_epi32(Load4(was + at), from), _mm_cmpeq_epi32(Load4(now + at), to));
    };
    for (; x + 16 <= end; x += 16) {
        const unsigned mask = Mask16(same(x), same(x + 4), same(x + 8), same(x + 12));
        if (mask != 0xFFFF)
            return x + std::countr_one(mask);
    }
    for (; x + 4 <= end; x += 4) {
        const unsigned mask = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same(x))));
        if (mask != 0xF)
            return x + std::countr_one(mask);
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
    const std::size_t known = std::min(colours.size(), static_cast<std::size_t>(count));
    colours.resize(static_cast<std::size_t>(count));
    for (std::size_t row = 0; row < colours.size(); ++row) {
        const COLORREF now = view.Panel(static_cast<int>(row)).colour;
        if (change && row < known && colours[row] != now)
            change->colours.push_back({static_cast<int>(row), colours[row], now});
        colours[row] = now;
    }
    if (change)
        change->colours.shrink_to_fit();

    const RasterSurface *picture = view.Picture();
    if (!picture) {
        view.ForgetPictureChanges();
        hadPicture = false;
        return;
    }
    if (!hadPicture || width != picture->Width() || height != picture->Height()) {
        // The first picture of the view: there is nothing to compare it with.
        view.ForgetPictureChanges();
        if (change)
            change->redraw = !change->colours.empty();
        hadPicture = true;
        width = picture->Width();
        height = picture->Height();
        return;
    }
    const WrittenRows &written = view.PictureChanges();
    if (!change) {
        view.ForgetPictureChanges();
        return;
    }
    if (written.Exact()) {
        // The notes are the runs that changed, each pixel in one at most: the change takes exactly their
        // room.
        if (written.Count() != 0)
            change->pixels.assign(written.begin(), written.end());
        view.ForgetPictureChanges();
        return;
    }
    // The notes kept the picture as it was: the two are compared row by row, each run found taken as a
    // block.
    runs.clear();
    const std::uint32_t *was = written.Whole().data();
    const std::uint32_t *now = picture->Bits();
    for (int y = 0; y < height; ++y, was += width, now += width) {
        for (int x = 0;;) {
            x = FirstDifferent(was, now, x, width);
            if (x >= width)
                break;
            const int start = x;
            x = RunEnd(was, now, x, width);
            runs.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(start),
                            static_cast<std::uint16_t>(x - start), was[start], now[start]});
        }
    }
    view.ForgetPictureChanges();
    // The runs are gathered in a vector kept for the next time and the change takes exactly their room.
    if (!runs.empty())
        change->pixels.assign(runs.begin(), runs.end());
}

void CViewChange::Apply(CCanopyView &view, bool forward) const
{
    for (const ColourChange &c : colours)
        view.SetPanelColour(c.row, forward ? c.after : c.before);
    if (redraw) {
        view.MarkDirty();
        return;
    }
    for (const PixelRun &run : pixels)
        view.PutBackRun(run.y, run.x, run.x + run.length, forward ? run.after : run.before);
}

std::size_t CViewChange::Bytes() const
{
    // Counts capacity, not size, which is why Update shrinks both vectors.
    return pixels.capacity() * sizeof(PixelRun) + colours.capacity() * sizeof(ColourChange);
}
