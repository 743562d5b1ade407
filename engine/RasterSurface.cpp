#include "engine/RasterSurface.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TOVRILA_FILL_SSE2 1
#endif

namespace {

constexpr std::uint32_t kColourBits = 0x00FFFFFF;

// The row scans of the fill. They stop only at the border colour: a run is always painted whole, from
// border to border, so a scan that starts on a pixel not yet painted cannot meet a painted one before
// the border. Each scan paints what it passes over, so a pixel of the area is read and written once.
// With SSE2 they test sixteen pixels per step, which makes a large fill two to three times faster.
struct FillRow {
    std::uint32_t border;  // colour bits only
    std::uint32_t painted; // the whole word

    bool IsBorder(std::uint32_t p) const { return (p & kColourBits) == border; }

#ifdef TOVRILA_FILL_SSE2
    __m128i BorderLanes(__m128i p) const
    {
        return _mm_cmpeq_epi32(_mm_and_si128(p, _mm_set1_epi32(static_cast<int>(kColourBits))),
                               _mm_set1_epi32(static_cast<int>(border)));
    }
    static __m128i Load(const std::uint32_t *at)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    }
    static void Store(std::uint32_t *at, __m128i v)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(at), v);
    }
    static int Bits(__m128i lanes)
    {
        return _mm_movemask_ps(_mm_castsi128_ps(lanes));
    }
    // Sixteen pixels and the bit mask of those that are the border.
    struct Block {
        __m128i p[4];
        unsigned stop;
    };
    [[gnu::always_inline]] Block LoadBlock(const std::uint32_t *at) const
    {
        Block b{{Load(at), Load(at + 4), Load(at + 8), Load(at + 12)}, 0};
        const __m128i low = _mm_packs_epi32(BorderLanes(b.p[0]), BorderLanes(b.p[1]));
        const __m128i high = _mm_packs_epi32(BorderLanes(b.p[2]), BorderLanes(b.p[3]));
        b.stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
        return b;
    }
    // Paints pixels first .. last-1 of the block and writes the others back as they were. Selecting the
    // lanes this way costs no branch, where a loop over the leftover pixels was mispredicted at every
    // run's end. The block helpers are always inlined: a call in the row scans costs a third of a fill.
    [[gnu::always_inline]] void PaintBlock(std::uint32_t *at, const Block &b, int first, int last) const
    {
        const __m128i colour = _mm_set1_epi32(static_cast<int>(painted));
        const __m128i from = _mm_set1_epi32(first), to = _mm_set1_epi32(last);
        const auto quarter = [&](int j, __m128i lane) {
            const __m128i keep = _mm_andnot_si128(_mm_cmpgt_epi32(from, lane), _mm_cmpgt_epi32(to, lane));
            Store(at + 4 * j, _mm_or_si128(_mm_and_si128(keep, colour), _mm_andnot_si128(keep, b.p[j])));
        };
        quarter(0, _mm_setr_epi32(0, 1, 2, 3));
        quarter(1, _mm_setr_epi32(4, 5, 6, 7));
        quarter(2, _mm_setr_epi32(8, 9, 10, 11));
        quarter(3, _mm_setr_epi32(12, 13, 14, 15));
    }
    static void Store16(std::uint32_t *at, __m128i v)
    {
        Store(at, v);
        Store(at + 4, v);
        Store(at + 8, v);
        Store(at + 12, v);
    }
#endif

    // Bit i of bits[w] is set when pixel 64 w + i of the row is not the border; bits past the end are
    // clear. Kept out of line: the word fill's loop stays small.
    [[gnu::noinline]] void OpenBits(const std::uint32_t *row, int end, std::uint64_t *bits) const
    {
        int x = 0;
#ifdef TOVRILA_FILL_SSE2
        for (; x + 64 <= end; x += 64) {
            std::uint64_t word = 0;
            for (int k = 0; k < 4; ++k)
                word |= std::uint64_t{LoadBlock(row + x + 16 * k).stop} << (16 * k);
            bits[x >> 6] = ~word;
        }
#endif
        for (; x < end; x += 64) {
            std::uint64_t word = 0;
            for (int i = 0; i < 64 && x + i < end; ++i)
                word |= std::uint64_t{!IsBorder(row[x + i])} << i;
            bits[x >> 6] = word;
        }
    }

    // Paints the pixels x + i of the row whose bit i is set; no bit is set past end.
    void PaintBits(std::uint32_t *row, int x, int end, std::uint64_t bits) const
    {
#ifdef TOVRILA_FILL_SSE2
        if (bits == ~std::uint64_t{0}) {
            const __m128i colour = _mm_set1_epi32(static_cast<int>(painted));
            for (int k = 0; k < 4; ++k)
                Store16(row + x + 16 * k, colour);
            return;
        }
        // Four pixels at a time, the lanes chosen by four bits.
        const __m128i colour = _mm_set1_epi32(static_cast<int>(painted));
        const __m128i lanes = _mm_setr_epi32(1, 2, 4, 8);
        for (; bits != 0 && x + 4 <= end; x += 4, bits >>= 4) {
            const int four = static_cast<int>(bits & 0xF);
            if (four == 0)
                continue;
            const __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(four), lanes), lanes);
            const __m128i p = Load(row + x);
            Store(row + x, _mm_or_si128(_mm_and_si128(keep, colour), _mm_andnot_si128(keep, p)));
        }
#endif
        for (; bits != 0; bits &= bits - 1)
            row[x + std::countr_zero(bits)] = painted;
        (void)end;
    }

    // Paints from x up to the border or end; returns the first pixel not painted.
    int PaintRight(std::uint32_t *row, int x, int end) const
    {
#ifdef TOVRILA_FILL_SSE2
        // A narrow run is painted pixel by pixel: a block would touch a second cache line for nothing.
        for (const int head = std::min(x + 2, end); x < head; ++x) {
            if (IsBorder(row[x]))
                return x;
            row[x] = painted;
        }
        const __m128i colour = _mm_set1_epi32(static_cast<int>(painted));
        while (x + 16 <= end) {
            const Block b = LoadBlock(row + x);
            if (b.stop != 0) {
                const int n = std::countr_zero(b.stop);
                PaintBlock(row + x, b, 0, n);
                return x + n;
            }
            Store16(row + x, colour);
            x += 16;
        }
#endif
        while (x < end && !IsBorder(row[x]))
            row[x++] = painted;
        return x;
    }

    // Paints leftwards from x - 1 down to the border or the edge; returns the last pixel painted, or x.
    int PaintLeft(std::uint32_t *row, int x) const
    {
        if (x == 0 || IsBorder(row[x - 1]))
            return x;
#ifdef TOVRILA_FILL_SSE2
        const __m128i colour = _mm_set1_epi32(static_cast<int>(painted));
        while (x >= 16) {
            const Block b = LoadBlock(row + x - 16);
            if (b.stop != 0) {
                const int n = std::countl_zero(b.stop << 16);
                PaintBlock(row + x - 16, b, 16 - n, 16);
                return x - n;
            }
            Store16(row + x - 16, colour);
            x -= 16;
        }
#endif
        while (x > 0 && !IsBorder(row[x - 1]))
            row[--x] = painted;
        return x;
    }

    // The first pixel from x on that is not the border, or end.
    int SkipBorder(const std::uint32_t *row, int x, int end) const
    {
        // Mostly the very first pixel is open; a look at it alone saves the vector round trip.
        if (x >= end || !IsBorder(row[x]))
            return std::min(x, end);
#ifdef TOVRILA_FILL_SSE2
        while (x + 4 <= end) {
            const int stop = Bits(BorderLanes(Load(row + x)));
            if (stop != 0xF)
                return x + std::countr_one(static_cast<unsigned>(stop));
            x += 4;
        }
#endif
        while (x < end && IsBorder(row[x]))
            ++x;
        return x;
    }

    // The first border pixel from x on, or end.
    int SkipOpen(const std::uint32_t *row, int x, int end) const
    {
#ifdef TOVRILA_FILL_SSE2
        while (x + 4 <= end) {
            const int stop = Bits(BorderLanes(Load(row + x)));
            if (stop != 0)
                return x + std::countr_zero(static_cast<unsigned>(stop));
            x += 4;
        }
#endif
        while (x < end && !IsBorder(row[x]))
            ++x;
        return x;
    }
};

// One bit per pixel, a row of words per surface row.
void SetBits(std::uint64_t *bits, int left, int right)
{
    const int first = left >> 6, last = right >> 6;
    const std::uint64_t head = ~std::uint64_t{0} << (left & 63);
    const std::uint64_t tail = ~std::uint64_t{0} >> (63 - (right & 63));
    if (first == last) {
        bits[first] |= head & tail;
        return;
    }
    bits[first] |= head;
    for (int w = first + 1; w < last; ++w)
        bits[w] = ~std::uint64_t{0};
    bits[last] |= tail;
}

// Clears the whole words under a span; the fill clears all its spans at once, so that is enough.
void ClearWords(std::uint64_t *bits, int left, int right)
{
    const int first = left >> 6, last = right >> 6;
    bits[first] = 0;
    if (first == last)
        return;
    for (int w = first + 1; w < last; ++w)
        bits[w] = 0;
    bits[last] = 0;
}

bool TestBit(const std::uint64_t *bits, int x)
{
    return (bits[x >> 6] >> (x & 63)) & 1;
}

// The first clear bit from x on, or end.
int NextClear(const std::uint64_t *bits, int x, int end)
{
    while (x < end) {
        const std::uint64_t rest = ~bits[x >> 6] >> (x & 63);
        if (rest != 0)
            return std::min(x + std::countr_zero(rest), end);
        x = (x | 63) + 1;
    }
    return end;
}

// The bits of word w that lie in left .. right.
std::uint64_t SpanWord(int left, int right, int w)
{
    const int from = std::max(left - (w << 6), 0), to = std::min(right - (w << 6), 63);
    return (~std::uint64_t{0} << from) & (~std::uint64_t{0} >> (63 - to));
}

// The runs of open bits that hold a bit of seeds (a part of open), whole within the word. Carries run
// the seeds up to the top of their runs; shifts by 1, 2, 4 ... 32 run them down to the bottom, and most
// runs are short enough to be done after three.
std::uint64_t CloseRuns(std::uint64_t open, std::uint64_t seeds)
{
    std::uint64_t reach = open & (((open + seeds) ^ open) | seeds);
    std::uint64_t through = open;
    for (int step = 1; step <= 4; step <<= 1) {
        reach |= through & (reach >> step);
        through &= through >> step;
    }
    if ((open & (reach >> 1) & ~reach) == 0)
        return reach;
    for (int step = 8; step < 64; step <<= 1) {
        reach |= through & (reach >> step);
        through &= through >> step;
    }
    return reach;
}

} // namespace

Rect UnionRect(const Rect &a, const Rect &b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

PenRef MakePen(COLORREF colour, int width)
{
    return std::make_shared<const Pen>(Pen{colour, width});
}

BrushRef MakeBrush(COLORREF colour)
{
    return std::make_shared<const Brush>(Brush{colour});
}

RasterSurface::RasterSurface(int width, int height)
    : width(std::max(width, 0)), height(std::max(height, 0)),
      pixels(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height),
             PixelFromColour(kBlack)),
      pen(MakePen(kBlack)), brush(MakeBrush(kWhite))
{
}

PenRef RasterSurface::SelectObject(PenRef newPen)
{
    std::swap(pen, newPen);
    return newPen;
}

BrushRef RasterSurface::SelectObject(BrushRef newBrush)
{
    std::swap(brush, newBrush);
    return newBrush;
}

void RasterSurface::SetPixel(int x, int y, COLORREF colour)
{
    if (Contains(x, y))
        At(x, y) = PixelFromColour(colour);
}

void RasterSurface::PlotPen(int x, int y)
{
    SetPixel(x, y, pen->colour);
}

void RasterSurface::MoveTo(int x, int y)
{
    currentX = x;
    currentY = y;
}

void RasterSurface::LineTo(int x, int y)
{
    // Bresenham: one pixel per step along the longer axis, each within half a pixel of the segment. The
    // end pixel is left out, so the next segment of a polyline sets it and a closed one has no gap.
    const int dx = std::abs(x - currentX);
    const int dy = -std::abs(y - currentY);
    const int stepX = currentX < x ? 1 : -1;
    const int stepY = currentY < y ? 1 : -1;
    int error = dx + dy;
    int px = currentX;
    int py = currentY;
    while (px != x || py != y) {
        PlotPen(px, py);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += stepX;
        }
        if (twice <= dx) {
            error += dx;
            py += stepY;
        }
    }
    MoveTo(x, y);
}

void RasterSurface::Ellipse(int left, int top, int right, int bottom)
{
    if (right - left < 1 || bottom - top < 1)
        return;
    // Pixel centres inside the inscribed ellipse form the shape; its pixels with a side neighbour outside
    // the shape are the outline, so the outline is closed for a four-connected fill.
    const double cx = (left + right - 1) / 2.0;
    const double cy = (top + bottom - 1) / 2.0;
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    const auto inside = [&](int x, int y) {
        if (x < left || x >= right || y < top || y >= bottom)
            return false;
        const double ex = (x - cx) / rx;
        const double ey = (y - cy) / ry;
        return ex * ex + ey * ey <= 1.0;
    };
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (!inside(x, y))
                continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            SetPixel(x, y, edge ? pen->colour : brush->colour);
        }
    }
}

Rect RasterSurface::FloodFill(int x, int y, COLORREF border)
{
    fillSpans.clear();
    fillSpansWhole = true;
    if (!Contains(x, y))
        return {};
    const FillRow rule{PixelFromColour(border) & kColourBits, PixelFromColour(brush->colour)};
    std::uint32_t *row = &At(0, y);
    if (rule.IsBorder(row[x]))
        return {};

    // A span fill: each segment on the stack is a painted span and the side still to be looked at, so a
    // row is not scanned again from the row it was reached from; on the parent's row only the parts that
    // stick out past the parent are looked at.
    //
    // A pixel that does not have the brush colour has not been painted yet, so while the fill meets none
    // that has it, the painted spans are all it keeps. When it meets one, it builds a visited bitmap from
    // them and goes on with it. A fill that has painted kFillSpanLimit spans is in a maze of short runs:
    // it goes on 64 pixels at a time (WordFill) from where it stands.
    const std::uint32_t brushWord = rule.painted;
    const int stride = (width + 63) / 64;
    const auto visitedRow = [&](int rowY) {
        return fillVisited.data() + static_cast<std::size_t>(rowY) * stride;
    };
    bool bitmap = false;
    const auto visited = [&](int rowY, int at) {
        if (!bitmap) {
            bitmap = true;
            if (fillVisited.empty())
                fillVisited.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
            for (const Span &span : fillSpans)
                SetBits(visitedRow(span.y), span.left, span.right);
        }
        return TestBit(visitedRow(rowY), at);
    };
    Rect box{x, y, x + 1, y + 1};
    const auto painted = [&](int rowY, int left, int right) {
        box.left = std::min(box.left, left);
        box.right = std::max(box.right, right + 1);
        box.top = std::min(box.top, rowY);
        box.bottom = std::max(box.bottom, rowY + 1);
        if (bitmap)
            SetBits(visitedRow(rowY), left, right);
        fillSpans.push_back({rowY, left, right});
    };
    const auto maze = [&] { return fillSpans.size() >= kFillSpanLimit; };
    fillSegments.clear();
    {
        const int left = rule.PaintLeft(row, x);
        const int right = rule.PaintRight(row, x, width) - 1;
        painted(y, left, right);
        if (y + 1 < height)
            fillSegments.push_back({y, left, right, 1});
        if (y > 0)
            fillSegments.push_back({y, left, right, -1});
    }
    while (!fillSegments.empty() && !maze()) {
        Segment parent = fillSegments.back();
        fillSegments.pop_back();
        // The first run found carries on in the same direction without a trip through the stack.
        for (bool more = true; more;) {
            more = false;
            // A corridor one pixel wide running straight on is followed row by row without the scans.
            while (parent.left == parent.right && !maze()) {
                const int rowY = parent.y + parent.dy;
                std::uint32_t *p = &At(parent.left, rowY);
                const bool leftOpen = parent.left > 0 && !rule.IsBorder(p[-1]);
                const bool rightOpen = parent.left + 1 < width && !rule.IsBorder(p[1]);
                if (rule.IsBorder(*p) || leftOpen || rightOpen || *p == brushWord)
                    break;
                *p = brushWord;
                painted(rowY, parent.left, parent.left);
                parent.y = rowY;
                if (rowY + parent.dy < 0 || rowY + parent.dy >= height) {
                    parent.dy = 0;
                    break;
                }
            }
            if (parent.dy == 0)
                break;
            if (maze()) {
                fillSegments.push_back(parent);
                break;
            }
            const int rowY = parent.y + parent.dy;
            const int end = parent.right + 1;
            row = &At(0, rowY);
            Segment next{};
            int i = parent.left;
            // Only the first run can reach left of the parent; every later one starts just after a border.
            bool first = true;
            for (;;) {
                i = rule.SkipBorder(row, i, end);
                if (i >= end)
                    break;
                if (row[i] == brushWord && visited(rowY, i)) {
                    // Painted runs end at the border, so the rest of this one can be skipped.
                    i = NextClear(visitedRow(rowY), i, end);
                    first = false;
                    continue;
                }
                const int left = first ? rule.PaintLeft(row, i) : i;
                const int right = rule.PaintRight(row, i, width) - 1;
                painted(rowY, left, right);
                if (rowY + parent.dy >= 0 && rowY + parent.dy < height) {
                    if (more) {
                        fillSegments.push_back({rowY, left, right, parent.dy});
                    } else {
                        next = {rowY, left, right, parent.dy};
                        more = true;
                    }
                }
                if (left < parent.left - 1)
                    fillSegments.push_back({rowY, left, parent.left - 2, -parent.dy});
                if (right > parent.right + 1)
                    fillSegments.push_back({rowY, parent.right + 2, right, -parent.dy});
                i = right + 2;
                first = false;
            }
            parent = next;
        }
    }

    if (!fillSegments.empty()) {
        fillSpansWhole = false;
        box = UnionRect(box, WordFill(rule.border, rule.painted, bitmap));
    } else if (bitmap) {
        for (const Span &span : fillSpans)
            ClearWords(visitedRow(span.y), span.left, span.right);
    }
    // A stack that grew deep is given back rather than kept for the next click.
    if (fillSegments.capacity() > kFillStackKeep)
        std::vector<Segment>().swap(fillSegments);
    return box;
}

// Out of line, so that the span fill around its call is compiled as if it were not there.
[[gnu::noinline]] Rect RasterSurface::WordFill(std::uint32_t border, std::uint32_t brushWord, bool bitmap)
{
    // The area is taken 64 pixels at a time, as words of three bitmaps with a row of words per surface
    // row: the open pixels (not the border), built a row at a time when the fill first looks at it; the
    // pixels known to be in the area (the visited bitmap); and the front, the pixels reached but not
    // yet spread from, whose words wait on a stack. Spreading a word closes its runs within the word,
    // passes the ends on to the words beside it and the closed runs to the words above and below; the
    // area is painted from the visited bitmap at the end.
    const FillRow rule{border, brushWord};
    const int stride = (width + 63) / 64;
    const std::size_t words = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    if (fillVisited.size() != words)
        fillVisited.assign(words, 0);
    if (!bitmap)
        for (const Span &span : fillSpans)
            SetBits(fillVisited.data() + static_cast<std::size_t>(span.y) * stride, span.left, span.right);
    if (fillFront.size() != words)
        fillFront.assign(words, 0);
    fillOpen.resize(words);
    fillOpenRows.assign(static_cast<std::size_t>(height), 0);
    fillWords.clear();

    // The open bits of a row, made when the fill first looks at it.
    const auto openRow = [&](int rowY) {
        std::uint64_t *bits = fillOpen.data() + static_cast<std::size_t>(rowY) * stride;
        if (!fillOpenRows[rowY]) [[unlikely]] {
            fillOpenRows[rowY] = 1;
            rule.OpenBits(&At(0, rowY), width, bits);
        }
        return bits;
    };
    const auto reach = [&](int rowY, int w, std::uint64_t bits) {
        std::uint64_t &front = fillFront[static_cast<std::size_t>(rowY) * stride + w];
        if (front == 0)
            fillWords.push_back({rowY, w});
        front |= bits;
    };
    // The segments left on the stack: the pixels under their spans on the row they look at.
    for (const Segment &segment : fillSegments) {
        const int rowY = segment.y + segment.dy;
        const std::uint64_t *open = openRow(rowY);
        const std::uint64_t *seen = fillVisited.data() + static_cast<std::size_t>(rowY) * stride;
        for (int w = segment.left >> 6; w <= segment.right >> 6; ++w) {
            const std::uint64_t bits = SpanWord(segment.left, segment.right, w) & open[w] & ~seen[w];
            if (bits != 0)
                reach(rowY, w, bits);
        }
    }
    fillSegments.clear();

    int top = height, bottom = -1, firstWord = stride, lastWord = -1;
    while (!fillWords.empty()) {
        auto [rowY, w] = fillWords.back();
        fillWords.pop_back();
        std::size_t at = static_cast<std::size_t>(rowY) * stride + w;
        std::uint64_t fresh = fillFront[at] & ~fillVisited[at];
        fillFront[at] = 0;
        // The first word reached is spread at once, the same way on first: a corridor is followed
        // without a trip through the stack.
        for (int dy = 1; fresh != 0;) {
            std::uint64_t *seen = fillVisited.data() + at - w;
            const std::uint64_t *open = fillOpen.data() + at - w;
            const std::uint64_t runs = CloseRuns(open[w], fresh);
            seen[w] |= runs;
            top = std::min(top, rowY);
            bottom = std::max(bottom, rowY);
            firstWord = std::min(firstWord, w);
            lastWord = std::max(lastWord, w);
            int nextY = -1, nextW = 0;
            std::uint64_t nextBits = 0;
            constexpr std::uint64_t kWordEnds = 1 | std::uint64_t{1} << 63;
            if ((runs & (runs - 1)) == 0 && (runs & kWordEnds) == 0) {
                // A pixel closed on both sides: a corridor one pixel wide, followed on in the same way
                // for as long as it stays one. The other way is looked at later.
                if (const int backY = rowY - dy; backY >= 0 && backY < height) {
                    const std::size_t back = static_cast<std::size_t>(backY) * stride + w;
                    if (const std::uint64_t bits = runs & openRow(backY)[w] & ~fillVisited[back])
                        reach(backY, w, bits);
                }
                const std::uint64_t sides = (runs << 1) | (runs >> 1);
                int y = rowY;
                for (int toY = y + dy; toY >= 0 && toY < height; toY += dy) {
                    const std::uint64_t open = openRow(toY)[w];
                    std::uint64_t &seenWord = fillVisited[static_cast<std::size_t>(toY) * stride + w];
                    if ((open & runs) == 0 || (seenWord & runs) != 0)
                        break;
                    if ((open & sides) != 0) {
                        nextY = toY, nextW = w, nextBits = runs;
                        break;
                    }
                    seenWord |= runs;
                    y = toY;
                }
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                rowY = nextY, w = nextW, fresh = nextBits;
                at = static_cast<std::size_t>(rowY) * stride + w;
                continue;
            }
            // A word that waits on the stack already is spread again when it is taken from there.
            const auto pass = [&](int toY, int toW, std::uint64_t bits) {
                if (bits == 0)
                    return;
                if (nextBits == 0) {
                    nextY = toY, nextW = toW, nextBits = bits;
                    return;
                }
                reach(toY, toW, bits);
            };
            for (const int toY : {rowY + dy, rowY - dy}) {
                if (toY < 0 || toY >= height)
                    continue;
                const std::size_t to = static_cast<std::size_t>(toY) * stride + w;
                pass(toY, w, runs & openRow(toY)[w] & ~fillVisited[to]);
            }
            if ((runs >> 63) != 0 && w + 1 < stride)
                pass(rowY, w + 1, open[w + 1] & ~seen[w + 1] & 1);
            if ((runs & 1) != 0 && w > 0)
                pass(rowY, w - 1, open[w - 1] & ~seen[w - 1] & (std::uint64_t{1} << 63));
            if (nextY != rowY)
                dy = nextY > rowY ? 1 : -1;
            rowY = nextY, w = nextW, fresh = nextBits;
            at = static_cast<std::size_t>(rowY) * stride + w;
        }
    }

    // Everything the area holds is painted, the spans of the first part again, and the bitmap cleared.
    Rect box{width, height, 0, 0};
    for (const Span &span : fillSpans) {
        top = std::min(top, span.y);
        bottom = std::max(bottom, span.y);
        firstWord = std::min(firstWord, span.left >> 6);
        lastWord = std::max(lastWord, span.right >> 6);
    }
    for (int rowY = top; rowY <= bottom; ++rowY) {
        std::uint64_t *seen = fillVisited.data() + static_cast<std::size_t>(rowY) * stride;
        std::uint32_t *pixelRow = &At(0, rowY);
        for (int w = firstWord; w <= lastWord; ++w) {
            const std::uint64_t bits = seen[w];
            if (bits == 0)
                continue;
            seen[w] = 0;
            box.left = std::min(box.left, (w << 6) + std::countr_zero(bits));
            box.right = std::max(box.right, (w << 6) + 64 - std::countl_zero(bits));
            box.top = std::min(box.top, rowY);
            box.bottom = rowY + 1;
            rule.PaintBits(pixelRow, w << 6, width, bits);
        }
    }
    return box;
}

std::size_t RasterSurface::FillScratchBytes() const
{
    return fillSpans.capacity() * sizeof(Span) + fillSegments.capacity() * sizeof(Segment) +
           (fillVisited.capacity() + fillOpen.capacity() + fillFront.capacity()) * sizeof(std::uint64_t) +
           fillOpenRows.capacity() + fillWords.capacity() * sizeof(WordAt);
}

void RasterSurface::BitBlt(int x, int y, int w, int h, const RasterSurface &source, int sourceX, int sourceY)
{
    // Clip against both surfaces; what lies outside either is not copied.
    if (x < 0) {
        w += x;
        sourceX -= x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        sourceY -= y;
        y = 0;
    }
    if (sourceX < 0) {
        w += sourceX;
        x -= sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        h += sourceY;
        y -= sourceY;
        sourceY = 0;
    }
    w = std::min({w, width - x, source.width - sourceX});
    h = std::min({h, height - y, source.height - sourceY});
    if (w <= 0 || h <= 0)
        return;
    for (int row = 0; row < h; ++row) {
        const std::uint32_t *from =
            source.Bits() + static_cast<std::size_t>(sourceY + row) * source.width + sourceX;
        std::copy(from, from + w, &At(x, y + row));
    }
}

void RasterSurface::FillRect(const Rect &rect, const Brush &fill)
{
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, width);
    const int bottom = std::min(rect.bottom, height);
    if (right <= left || bottom <= top)
        return;
    const std::uint32_t value = PixelFromColour(fill.colour);
    for (int y = top; y < bottom; ++y) {
        std::uint32_t *at = &At(left, y);
        int n = right - left;
#ifdef TOVRILA_FILL_SSE2
        // Four pixels a store: the compiler does not widen this loop at the optimisation the build uses,
        // and the swatch, redrawn on every pick, is 5,700 pixels.
        const __m128i v = _mm_set1_epi32(static_cast<int>(value));
        for (; n >= 4; n -= 4, at += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(at), v);
#endif
        std::fill(at, at + n, value);
    }
}
