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

// Whether pixels left .. right - 1 of both rows are each one word throughout, was[left] in the one and
// now[left] in the other. A fill's span mostly is: the region was one colour and is painted one colour.
// The last block overlaps the one before it rather than going pixel by pixel.
bool OneRun(const std::uint32_t *was, const std::uint32_t *now, int left, int right)
{
    const std::uint32_t before = was[left], after = now[left];
#ifdef TOVRILA_COPY_SSE2
    if (right - left >= 4) {
        const __m128i from = _mm_set1_epi32(static_cast<int>(before)),
                      to = _mm_set1_epi32(static_cast<int>(after));
        __m128i all = _mm_set1_epi32(-1);
        const auto same = [&](int at) {
            return _mm_and_si128(_mm_cmpeq_epi32(Load4(was + at), from),
                                 _mm_cmpeq_epi32(Load4(now + at), to));
        };
        for (int x = left; x + 4 < right; x += 4)
            all = _mm_and_si128(all, same(x));
        all = _mm_and_si128(all, same(right - 4));
        return _mm_movemask_ps(_mm_castsi128_ps(all)) == 0xF;
    }
#endif
    for (int x = left + 1; x < right; ++x)
        if (was[x] != before || now[x] != after)
            return false;
    return true;
}

// Pixels left .. right - 1 of the row made the word, in blocks of four, the last overlapping.
void FillRun(std::uint32_t *row, int left, int right, std::uint32_t word)
{
#ifdef TOVRILA_COPY_SSE2
    if (right - left >= 4) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(word));
        for (int x = left; x + 4 < right; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(row + x), v);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + right - 4), v);
        return;
    }
#endif
    std::fill(row + left, row + right, word);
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
        pixels.clear();
        return;
    }
    const int width = picture->Width();
    const int height = picture->Height();
    const std::size_t size = std::size_t(width) * height;
    if (!hadPicture || pixels.size() != size) {
        // The first picture of the view: there is nothing to compare it with.
        view.ForgetPictureChanges();
        if (change)
            change->redraw = !change->colours.empty();
        pixels.assign(picture->Bits(), picture->Bits() + size);
        hadPicture = true;
        return;
    }

    runs.clear();
    for (const WrittenRows::Run &part : view.PictureChanges().Runs()) {
        const int y = part.y, left = std::max(part.left, 0), right = std::min(part.right, width);
        if (y < 0 || y >= height || left >= right)
            continue;
        std::uint32_t *was = pixels.data() + std::size_t(y) * width;
        const std::uint32_t *now = picture->Bits() + std::size_t(y) * width;
        if (!change) {
            std::memcpy(was + left, now + left, std::size_t(right - left) * sizeof *now);
            continue;
        }
        if (OneRun(was, now, left, right)) {
            if (was[left] != now[left]) {
                runs.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(left),
                                static_cast<std::uint16_t>(right - left), was[left], now[left]});
                FillRun(was, left, right, now[left]);
            }
            continue;
        }
        // Outside its runs the part is the same in both, so the copy takes each run as it is found; a
        // part written twice is found the same the second time.
        for (int x = left;;) {
            x = FirstDifferent(was, now, x, right);
            if (x >= right)
                break;
            const int start = x;
            x = RunEnd(was, now, x, right);
            runs.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(start),
                            static_cast<std::uint16_t>(x - start), was[start], now[start]});
            // The run is one word in the picture: the copy takes it as a block.
            std::memcpy(was + start, now + start, std::size_t(x - start) * sizeof *now);
        }
    }
    view.ForgetPictureChanges();
    // The runs are gathered in a vector kept for the next time and the change takes exactly their room.
    if (change && !runs.empty())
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
    return pixels.capacity() * sizeof(PixelRun) + colours.capacity() * sizeof(ColourChange);
}
