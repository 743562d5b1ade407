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
    Block LoadBlock(const std::uint32_t *at) const
    {
        Block b{{Load(at), Load(at + 4), Load(at + 8), Load(at + 12)}, 0};
        const __m128i low = _mm_packs_epi32(BorderLanes(b.p[0]), BorderLanes(b.p[1]));
        const __m128i high = _mm_packs_epi32(BorderLanes(b.p[2]), BorderLanes(b.p[3]));
        b.stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
        return b;
    }
    // Paints pixels first .. last-1 of the block and writes the others back as they were. Selecting the
    // lanes this way costs no branch, where a loop over the leftover pixels was mispredicted at every
    // run's end.
    void PaintBlock(std::uint32_t *at, const Block &b, int first, int last) const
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

// Sets the words first .. last, both included, to value.
void FillWords(std::uint32_t *first, std::uint32_t *last, std::uint32_t value)
{
#ifdef TOVRILA_FILL_SSE2
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; first + 3 <= last; first += 4)
        FillRow::Store(first, v);
#endif
    for (; first <= last; ++first)
        *first = value;
}

// Gives n words their top byte back.
void SetTopBytes(std::uint32_t *at, int n)
{
    int i = 0;
#ifdef TOVRILA_FILL_SSE2
    const __m128i top = _mm_set1_epi32(static_cast<int>(~kColourBits));
    for (; i + 4 <= n; i += 4)
        FillRow::Store(at + i, _mm_or_si128(FillRow::Load(at + i), top));
#endif
    for (; i < n; ++i)
        at[i] |= ~kColourBits;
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

COLORREF RasterSurface::GetPixel(int x, int y) const
{
    return Contains(x, y) ? ColourFromPixel(At(x, y)) : CLR_INVALID;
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
    if (!Contains(x, y))
        return {};
    FillRow rule{PixelFromColour(border) & kColourBits, PixelFromColour(brush->colour)};
    std::uint32_t *row = &At(0, y);
    if (rule.IsBorder(row[x]))
        return {};

    // A span fill: each segment on the stack is a painted span and the side still to be looked at, so a
    // row is not scanned again from the row it was reached from; on the parent's row only the parts that
    // stick out past the parent are looked at.
    //
    // A pixel that does not have the brush colour has not been painted yet, so while the fill meets none
    // that has it, the painted spans are all it keeps. When it meets one, it builds a visited bitmap from
    // them and goes on with it. A fill that paints more spans than it keeps before that paints with a
    // mark instead: the brush colour with a clear top byte, which no stored pixel has. What was painted
    // so far takes the mark too, a pixel is then painted exactly when it holds the mark, and at the end
    // every pixel of the box gets its top byte back.
    const std::uint32_t brushWord = rule.painted;
    const std::uint32_t mark = brushWord & kColourBits;
    const int stride = (width + 63) / 64;
    const auto visitedRow = [&](int rowY) {
        return fillVisited.data() + static_cast<std::size_t>(rowY) * stride;
    };
    bool bitmap = false;
    bool marking = false;
    bool allSpans = true; // every painted span is in the list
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
        if (!allSpans)
            return;
        if (fillSpans.size() < kFillSpanLimit) {
            fillSpans.push_back({rowY, left, right});
            return;
        }
        allSpans = false;
        marking = true;
        rule.painted = mark;
        if (!bitmap) {
            for (const Span &span : fillSpans)
                FillWords(&At(span.left, span.y), &At(span.right, span.y), mark);
            FillWords(&At(left, rowY), &At(right, rowY), mark);
            return;
        }
        // The bitmap tells the painted pixels from those that had the colour before: they take the mark,
        // and the bitmap is cleared, as the marks serve from here on.
        bitmap = false;
        for (int markY = box.top; markY < box.bottom; ++markY) {
            std::uint64_t *bits = visitedRow(markY);
            std::uint32_t *pixelRow = &At(0, markY);
            for (int w = box.left >> 6; w <= (box.right - 1) >> 6; ++w) {
                for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
                    pixelRow[(w << 6) + std::countr_zero(word)] = mark;
                bits[w] = 0;
            }
        }
    };
    fillSpans.clear();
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
    while (!fillSegments.empty()) {
        Segment parent = fillSegments.back();
        fillSegments.pop_back();
        // The first run found carries on in the same direction without a trip through the stack.
        for (bool more = true; more;) {
            more = false;
            // A corridor one pixel wide running straight on is followed row by row without the scans.
            while (parent.left == parent.right) {
                const int rowY = parent.y + parent.dy;
                std::uint32_t *p = &At(parent.left, rowY);
                const bool leftOpen = parent.left > 0 && !rule.IsBorder(p[-1]);
                const bool rightOpen = parent.left + 1 < width && !rule.IsBorder(p[1]);
                if (rule.IsBorder(*p) || leftOpen || rightOpen || *p == brushWord || *p == mark)
                    break;
                *p = rule.painted;
                painted(rowY, parent.left, parent.left);
                parent.y = rowY;
                if (rowY + parent.dy < 0 || rowY + parent.dy >= height) {
                    parent.dy = 0;
                    break;
                }
            }
            if (parent.dy == 0)
                break;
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
                if (marking ? row[i] == mark : row[i] == brushWord && visited(rowY, i)) {
                    // Painted runs end at the border, so the rest of this one can be skipped.
                    i = marking ? rule.SkipOpen(row, i, end) : NextClear(visitedRow(rowY), i, end);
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

    // A fill that still has its bitmap has all its spans.
    if (bitmap)
        for (const Span &span : fillSpans)
            ClearWords(visitedRow(span.y), span.left, span.right);
    if (marking) {
        // Every other pixel of the box has its top byte set already.
        for (int rowY = box.top; rowY < box.bottom; ++rowY)
            SetTopBytes(&At(box.left, rowY), box.right - box.left);
    }
    // A stack that grew deep on a maze is given back rather than kept for the next click.
    if (fillSegments.capacity() > kFillStackKeep)
        std::vector<Segment>().swap(fillSegments);
    return box;
}

std::size_t RasterSurface::FillScratchBytes() const
{
    return fillSpans.capacity() * sizeof(Span) + fillSegments.capacity() * sizeof(Segment) +
           fillVisited.capacity() * sizeof(std::uint64_t);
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
    for (int y = top; y < bottom; ++y)
        std::fill(&At(left, y), &At(left, y) + (right - left), value);
}
