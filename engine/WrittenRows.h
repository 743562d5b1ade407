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
        FillAnyRun(picture, y, left, right, word);
    }
    // The same for each span of a fill that painted them all with the word, in surface pixels whose
    // (dx, dy) is the picture's (0, 0); the parts outside the picture are left out. The spans hold each
    // pixel once, as a fill gives them.
    template <class Span>
    void FillSpans(std::uint32_t *picture, const std::vector<Span> &spans, int dx, int dy, std::uint32_t word)
    {
        if (keptWhole || count + spans.size() > changes.size()) {
            for (const Span &span : spans) {
                const int y = span.y - dy, left = std::max(span.left - dx, 0),
                          right = std::min(span.right + 1 - dx, width);
                if (y >= 0 && y < height && left < right)
                    FillAnyRun(picture, y, left, right, word);
            }
            return;
        }
        // The notes are kept in locals through the loop: the picture's words may alias them.
        const std::uint32_t thisGeneration = generation;
        Row *rowAt = rows.data();
        Change *changeAt = changes.data();
        int *linkAt = links.data();
        std::size_t n = count;
#ifdef TOVRILA_NOTES_SSE2
        const __m128i now = _mm_set1_epi32(static_cast<int>(word));
#endif
        for (const Span &span : spans) {
            const int y = span.y - dy, left = std::max(span.left - dx, 0),
                      right = std::min(span.right + 1 - dx, width);
            if (y < 0 || y >= height || left >= right)
                continue;
            Row &row = rowAt[y];
            const bool fresh = row.generation != thisGeneration;
            std::uint32_t *at = picture + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            const std::uint32_t before = at[left];
#ifdef TOVRILA_NOTES_SSE2
            // A fill's span mostly held one word, the region's colour: it is checked and written in one
            // pass. A click's spans are mostly 4 to 64 pixels: up to 16 are read as four blocks that
            // overlap as far as the span is short, and written the same way, with no loop whose end is
            // guessed wrong; a longer one goes sixteen pixels a step, its last sixteen read before any is
            // written. A shorter span, one over a row written before in another step of the notes, or one
            // that held more than one word goes the general way.
            if (right - left >= 4 && (fresh || right <= row.left || row.right <= left)) {
                const __m128i was = _mm_set1_epi32(static_cast<int>(before));
                const auto load = [at](int x) {
                    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + x));
                };
                const auto store = [at, now](int x) {
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(at + x), now);
                };
                const auto held = [&](__m128i a, __m128i b, __m128i c, __m128i d) {
                    const __m128i same =
                        _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(a, was), _mm_cmpeq_epi32(b, was)),
                                      _mm_and_si128(_mm_cmpeq_epi32(c, was), _mm_cmpeq_epi32(d, was)));
                    return _mm_movemask_epi8(same) == 0xFFFF;
                };
                const int p3 = right - 4, p2 = std::max(left, right - 8), p1 = std::max(left, right - 12),
                          p0 = std::max(left, right - 16);
                const __m128i l0 = load(p0), l1 = load(p1), l2 = load(p2), l3 = load(p3);
                int x = left;
                for (; x + 16 < right; x += 16) {
                    if (!held(load(x), load(x + 4), load(x + 8), load(x + 12)))
                        break;
                    store(x);
                    store(x + 4);
                    store(x + 8);
                    store(x + 12);
                }
                if (x + 16 >= right && held(l0, l1, l2, l3)) [[likely]] {
                    store(p0);
                    store(p1);
                    store(p2);
                    store(p3);
                    if (before != word) {
                        if (fresh)
                            row = {thisGeneration, left, right, -1};
                        row.left = std::min(row.left, left);
                        row.right = std::max(row.right, right);
                        linkAt[n] = row.last;
                        row.last = static_cast<int>(n);
                        changeAt[n++] = {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(left),
                                         static_cast<std::uint16_t>(right - left), before, word};
                    }
                    continue;
                }
                count = n;
                FillRest(picture, y, left, x, right, before, word);
            } else {
                count = n;
                FillAnyRun(picture, y, left, right, word);
            }
#else
            count = n;
            FillAnyRun(picture, y, left, right, word);
#endif
            if (keptWhole ||
                count + static_cast<std::size_t>(spans.data() + spans.size() - &span) > changes.size()) {
                // The rest goes the general way: once the picture is kept whole it only writes them.
                for (const Span *rest = &span + 1; rest != spans.data() + spans.size(); ++rest) {
                    const int ry = rest->y - dy, rl = std::max(rest->left - dx, 0),
                              rr = std::min(rest->right + 1 - dx, width);
                    if (ry >= 0 && ry < height && rl < rr)
                        FillAnyRun(picture, ry, rl, rr, word);
                }
                return;
            }
            n = count;
        }
        count = n;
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
    // The rest of a span whose pixels left .. x - 1 held `before` and were written: the pixels from x on
    // are noted run by run as they held them.
    void FillRest(std::uint32_t *picture, int y, int left, int x, int right, std::uint32_t before,
                  std::uint32_t word);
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
