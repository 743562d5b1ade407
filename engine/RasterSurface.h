#pragma once

#include "canopy/Colour.h"

#include <cstdint>
#include <memory>
#include <vector>

// A solid pen. Only width 1 is drawn: a line one pixel wide.
struct Pen {
    COLORREF colour = kBlack;
    int width = 1;
};

// A solid brush: paints every pixel it covers with exactly its colour.
struct Brush {
    COLORREF colour = kWhite;
};

// Pens and brushes are shared by the surfaces that select them; one is released as soon as no surface
// holds it any more, which is the lifetime rule the drawing code relies on.
using PenRef = std::shared_ptr<const Pen>;
using BrushRef = std::shared_ptr<const Brush>;

PenRef MakePen(COLORREF colour, int width = 1);
BrushRef MakeBrush(COLORREF colour);

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;  // excluded
    int bottom = 0; // excluded

    bool IsEmpty() const { return right <= left || bottom <= top; }
};

// The smallest rectangle holding both; an empty one adds nothing.
Rect UnionRect(const Rect &a, const Rect &b);

// A rectangle of pixels with a current position, pen and brush. The pixels are stored as 0xffRRGGBB
// words, row after row, so Qt can wrap them as a Format_RGB32 image without a copy; every operation here
// takes and returns COLORREF (0x00BBGGRR). A read returns exactly what was last written.
class RasterSurface
{
public:
    // A fresh surface is black, with a solid black pen one pixel wide and a white brush.
    RasterSurface(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    std::uint32_t *Bits() { return pixels.data(); }
    const std::uint32_t *Bits() const { return pixels.data(); }
    int BytesPerLine() const { return width * 4; }

    // The previous object is returned; dropping it releases it unless another surface selected it.
    PenRef SelectObject(PenRef pen);
    BrushRef SelectObject(BrushRef brush);
    const PenRef &CurrentPen() const { return pen; }
    const BrushRef &CurrentBrush() const { return brush; }

    void MoveTo(int x, int y);
    // Draws from the current position towards (x, y) with the current pen, leaving out (x, y) itself.
    void LineTo(int x, int y);
    // The ellipse inscribed in left..right-1 x top..bottom-1: outline with the pen, inside with the brush.
    void Ellipse(int left, int top, int right, int bottom);

    // Paints the 4-connected area of non-border pixels around (x, y) with the current brush. Returns the
    // bounding box of the pixels painted, empty when none was.
    Rect FloodFill(int x, int y, COLORREF border);
    // A run of pixels of one row a fill painted, left to right included.
    struct FillSpan {
        int y;
        int left;
        int right; // included
    };
    // The runs the last fill painted, each pixel it painted in exactly one of them, in no particular
    // order; none when it painted nothing. Null when the fill went through a maze of short runs and kept
    // only its box, or when the surface has not filled yet. Valid until the next fill.
    const std::vector<FillSpan> *PaintedSpans() const { return fillSpansWhole ? &fillSpans : nullptr; }
    // FLOODFILLBORDER is the only mode in use, and it is the same fill.
    Rect ExtFloodFill(int x, int y, COLORREF border) { return FloodFill(x, y, border); }

    COLORREF GetPixel(int x, int y) const { return Contains(x, y) ? ColourOfWord(At(x, y)) : CLR_INVALID; }
    void SetPixel(int x, int y, COLORREF colour);
    // A plain block copy (SRCCOPY); the parts that lie outside either surface are left out.
    void BitBlt(int x, int y, int w, int h, const RasterSurface &source, int sourceX, int sourceY);
    void FillRect(const Rect &rect, const Brush &brush);
    void FillRect(const Rect &rect, COLORREF colour) { FillRect(rect, Brush{colour}); }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

private:
    using Span = FillSpan;

    static constexpr COLORREF ColourOfWord(std::uint32_t p)
    {
        return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
    // A painted span whose neighbouring row y + dy still has to be looked at between left and right.
    struct Segment {
        int y;
        int left;
        int right; // included
        int dy;
    };

    struct WordAt {
        int y;
        int w;
    };

    static constexpr std::size_t kFillSpanLimit = 4096;
    static constexpr std::size_t kFillStackKeep = 4096;

    std::uint32_t &At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void PlotPen(int x, int y);
    // The rest of a fill whose span list is full, 64 pixels at a time; returns the box it painted.
    Rect WordFill(std::uint32_t border, std::uint32_t brushWord, bool bitmap);

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    int currentX = 0;
    int currentY = 0;
    PenRef pen;
    BrushRef brush;
    // Scratch of the fill, kept so that a click allocates nothing once the surface has filled before.
    // The visited bitmap and the front are all clear between fills. The span list holds about
    // kFillSpanLimit spans (a row's worth more at most), a stack deeper than kFillStackKeep is given back
    // after the fill, and the word fill keeps three bits per pixel, a byte per row and at most one stack
    // entry per 64 pixels: a fill of any shape leaves no more than those behind.
    std::vector<Span> fillSpans;
    bool fillSpansWhole = false;
    std::vector<Segment> fillSegments;
    std::vector<std::uint64_t> fillVisited;
    std::vector<std::uint64_t> fillOpen;
    std::vector<std::uint64_t> fillFront;
    std::vector<std::uint8_t> fillOpenRows;
    std::vector<WordAt> fillWords;

public:
    // The bytes the fill's scratch holds between fills.
    std::size_t FillScratchBytes() const;
};

// Conversions between a stored pixel word (0xffRRGGBB) and a COLORREF (0x00BBGGRR).
constexpr std::uint32_t PixelFromColour(COLORREF c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ColourFromPixel(std::uint32_t p)
{
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}
