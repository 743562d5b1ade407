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
    FillRest(picture, y, left, left, right, row[left], word);
}

void WrittenRows::FillRest(std::uint32_t *picture, int y, int left, int x, int right, std::uint32_t before,
                           std::uint32_t word)
{
    std::uint32_t *row = picture + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // Each pixel from x on may start a run of its own: past the room left the picture is kept whole, with
    // the part already written noted first so that it is put back too.
    if (count + static_cast<std::size_t>(right - x) + 1 > kLimit) {
        if (x > left)
            Note(y, left, x, before, word);
        KeepWhole(picture);
        FillRun(row, x, right, word);
        return;
    }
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
