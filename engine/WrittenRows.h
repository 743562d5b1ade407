#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TOVRILA_NOTES_SSE2 1
#endif

// What was written over a picture since it was last forgotten, noted as it is written: each run of a row
// made one word, with the word its pixels held before. While no pixel is written twice, the runs whose
// word changed are exactly what changed, so whoever takes them compares nothing and keeps no copy of
// the picture: recording a click costs the one pass that writes its fills into the picture.
//
// A pixel written twice (a region painted again, a step taken back and made again), a block copied in
// (the drawing made again) or more than kLimit runs make the notes keep the whole picture as it was
// instead: the runs noted so far are put back into a copy of it, the first word each pixel held
// winning, and nothing more is noted until the next Forget. Whoever takes them then compares that copy
// with the picture.
class WrittenRows
{
public:
    // Pixels x .. x + length - 1 of row y, all `before` and now all `after`.
    struct Change {
        std::uint16_t y;
        std::uint16_t x;
        std::uint16_t length;
        std::uint32_t before; // pixel words, as the picture stores them
        std::uint32_t after;
    };
    static constexpr std::size_t kLimit = 4096;

    WrittenRows(int width, int height)
        : width(std::max(width, 0)), height(std::max(height, 0)), rows(static_cast<std::size_t>(this->height))
    {
    }
    WrittenRows(const WrittenRows &) = delete;
    WrittenRows &operator=(const WrittenRows &) = delete;

    // True while the notes are the runs that changed; false when they keep the picture as it was.
    bool Exact() const { return !keptWhole; }
    // The runs that changed, in the order they were written, each pixel in at most one; while Exact().
    const Change *begin() const { return changes.data(); }
    const Change *end() const { return changes.data() + count; }
    std::size_t Count() const { return count; }
    // The picture as it was at the last Forget, row after row; while not Exact().
    const std::vector<std::uint32_t> &Whole() const { return whole; }

    // Makes pixels left .. right - 1 of row y of the picture (width x height words, row after row) the
    // word, noting what they held. The run lies inside the picture.
    void Fill(std::uint32_t *picture, int y, int left, int right, std::uint32_t word)
    {
#ifdef TOVRILA_NOTES_SSE2
        // A click's spans are mostly 4 to 16 pixels, each over one word, the region's colour. Such a span
        // is read as four blocks that overlap as far as it is short, and written the same way, so it
        // costs the same whatever its length and no loop's end is guessed wrong. Anything else, and a
        // span over a row that was written before, goes the general way.
        const int length = right - left;
        const Row &row = rows[static_cast<std::size_t>(y)];
        if (length >= 4 && length <= 16 && !keptWhole && count + 16 <= changes.size() &&
            (row.generation != generation || right <= row.left || row.right <= left)) {
            std::uint32_t *at = picture + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            const int p1 = std::min(left + 4, right - 4), p2 = std::min(left + 8, right - 4), p3 = right - 4;
            const std::uint32_t before = at[left];
            const __m128i was = _mm_set1_epi32(static_cast<int>(before));
            const auto load = [at](int x) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + x));
            };
            const __m128i same =
                _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(load(left), was), _mm_cmpeq_epi32(load(p1), was)),
                              _mm_and_si128(_mm_cmpeq_epi32(load(p2), was), _mm_cmpeq_epi32(load(p3), was)));
            if (_mm_movemask_epi8(same) == 0xFFFF) {
                const __m128i now = _mm_set1_epi32(static_cast<int>(word));
                for (const int x : {left, p1, p2, p3})
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(at + x), now);
                Note(y, left, right, before, word);
                return;
            }
        }
#endif
        FillAnyRun(picture, y, left, right, word);
    }
    // The picture is about to be written in some other way: it is kept whole as it is now.
    void KeepWhole(const std::uint32_t *picture);

    // Nothing written; the copy of the picture, if one was kept, is given back.
    void Forget()
    {
        count = 0;
        std::vector<std::uint32_t>().swap(whole);
        keptWhole = false;
        if (++generation == 0) {
            std::fill(rows.begin(), rows.end(), Row{});
            generation = 1;
        }
    }

private:
    // What this generation noted on one row: the span its runs lie in and the last of them, each run
    // linked to the one noted before it on the row, so that telling whether a run was written before
    // looks at most at that row's runs, and mostly at the span alone.
    struct Row {
        std::uint32_t generation = 0;
        int left = 0;
        int right = 0;
        int last = -1;
    };

    void FillAnyRun(std::uint32_t *picture, int y, int left, int right, std::uint32_t word);
    bool WrittenBefore(int y, int left, int right) const
    {
        const Row &row = rows[static_cast<std::size_t>(y)];
        if (row.generation != generation || right <= row.left || row.right <= left)
            return false;
        for (int i = row.last; i >= 0; i = links[static_cast<std::size_t>(i)]) {
            const Change &c = changes[static_cast<std::size_t>(i)];
            if (left < c.x + c.length && c.x < right)
                return true;
        }
        return false;
    }
    void Note(int y, int left, int right, std::uint32_t before, std::uint32_t after)
    {
        if (before == after)
            return;
        Row &row = rows[static_cast<std::size_t>(y)];
        if (row.generation != generation)
            row = {generation, left, right, -1};
        row.left = std::min(row.left, left);
        row.right = std::max(row.right, right);
        links[count] = row.last;
        row.last = static_cast<int>(count);
        changes[count++] = {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(left),
                            static_cast<std::uint16_t>(right - left), before, after};
    }

    int width;
    int height;
    // Room for kLimit changes, made when the first is noted; count of them are in use.
    std::vector<Change> changes;
    std::vector<int> links; // per change, the change noted before it on its row, or -1
    std::size_t count = 0;
    std::vector<Row> rows;
    std::uint32_t generation = 1;
    std::vector<std::uint32_t> whole;
    bool keptWhole = false;
};
