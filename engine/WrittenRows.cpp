#include "engine/WrittenRows.h"

namespace {

// Pixels left .. right - 1 of the row made the word, in blocks of four, the last overlapping.
void FillRun(std::uint32_t *row, int left, int right, std::uint32_t word)
{
#ifdef TOVRILA_NOTES_SSE2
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

void WrittenRows::FillAnyRun(std::uint32_t *picture, int y, int left, int right, std::uint32_t word)
{
    if (changes.empty()) {
        changes.resize(kLimit);
        links.resize(kLimit);
    }
    std::uint32_t *row = picture + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    if (!keptWhole &&
        (count + static_cast<std::size_t>(right - left) > kLimit || WrittenBefore(y, left, right)))
        KeepWhole(picture);
    if (keptWhole) {
        FillRun(row, left, right, word);
        return;
    }
    // A fill's span mostly held one word, the region's colour: it is checked and written in one pass,
    // four pixels a step. The pixels from x on are still as they were when the pass stops.
    const std::uint32_t before = row[left];
    int x = left;
#ifdef TOVRILA_NOTES_SSE2
    if (right - left >= 4) {
        const __m128i was = _mm_set1_epi32(static_cast<int>(before)),
                      now = _mm_set1_epi32(static_cast<int>(word));
        const auto held = [&](const __m128i &block) {
            return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(block, was))) == 0xF;
        };
        // The last block is read before any is written, as it overlaps the one before it.
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + right - 4));
        for (; x + 4 < right; x += 4) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
            if (!held(block))
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(row + x), now);
        }
        if (x + 4 >= right && held(last)) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(row + right - 4), now);
            Note(y, left, right, before, word);
            return;
        }
    }
#endif
    // Pixels left .. x - 1 held `before` and are written; the rest is noted run by run as it held them.
    int start = left;
    std::uint32_t held = before;
    for (int i = x; i < right; ++i) {
        if (row[i] != held) {
            Note(y, start, i, held, word);
            start = i;
            held = row[i];
        }
    }
    Note(y, start, right, held, word);
    FillRun(row, x, right, word);
}

void WrittenRows::KeepWhole(const std::uint32_t *picture)
{
    if (keptWhole)
        return;
    whole.assign(picture, picture + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The latest first, so each pixel ends with the word it held before anything was written.
    for (std::size_t i = count; i-- > 0;) {
        const Change &c = changes[i];
        std::fill_n(whole.data() + static_cast<std::size_t>(c.y) * static_cast<std::size_t>(width) + c.x,
                    c.length, c.before);
    }
    count = 0;
    keptWhole = true;
}
