#include "engine/CanopyView.h"

#include <algorithm>

namespace {

// The slider figure, relative to the drawing origin.
constexpr int kSliderOuterLeft = 407;
constexpr int kSliderOuterTop = 150;
constexpr int kSliderOuterRight = 487;
constexpr int kSliderOuterBottom = 190;
constexpr int kSliderInnerLeft = 415;
constexpr int kSliderInnerTop = 158;
constexpr int kSliderInnerRight = 479;
constexpr int kSliderInnerBottom = 182;

constexpr int kDrawAreaRight = kDrawAreaLeft + kDrawAreaWidth;  // 552, excluded
constexpr int kDrawAreaBottom = kDrawAreaTop + kDrawAreaHeight; // 218, excluded
constexpr Rect kWholeDrawArea{kDrawAreaLeft, kDrawAreaTop, kDrawAreaRight, kDrawAreaBottom};

} // namespace

CCanopyView::CCanopyView(OutlineTable outline, PanelTable panelTable)
    : outline(outline), panels(panelTable.begin(), panelTable.end()), panelCount(CountPanels())
{
    ResetColors();
}

CCanopyView::~CCanopyView() = default;

int CCanopyView::CountPanels() const
{
    const int limit = std::min(static_cast<int>(panels.size()), kMaxPanelRows);
    int row = 0;
    while (row < limit && panels[static_cast<std::size_t>(row)].id != 0)
        ++row;
    return row;
}

void CCanopyView::ResetColors()
{
    const int count = PanelCount();
    for (int row = 0; row < count; ++row)
        SetPanelColour(row, kWhite);
    dirty = true;
}

void CCanopyView::CopyToPicture(const RasterSurface &surface, const Rect &changed)
{
    const Rect part{std::max(changed.left, kDrawAreaLeft), std::max(changed.top, kDrawAreaTop),
                    std::min(changed.right, kDrawAreaRight), std::min(changed.bottom, kDrawAreaBottom)};
    if (part.IsEmpty())
        return;
    if (followed)
        pictureChanges.KeepWhole(memSurface->Bits());
    memSurface->BitBlt(part.left - kDrawAreaLeft, part.top - kDrawAreaTop, part.right - part.left,
                       part.bottom - part.top, surface, part.left, part.top);
}

void CCanopyView::CopyFillToPicture(const RasterSurface &surface, const Rect &box)
{
    const std::vector<RasterSurface::FillSpan> *spans = surface.PaintedSpans();
    if (!memSurface)
        return;
    if (!spans) {
        CopyToPicture(surface, box);
        return;
    }
    // Each run is copied alone: a panel's box holds as many pixels of its neighbours as of its own, and a
    // cell's box, with the ribs following it, several times more. A run the fill painted is all of its
    // brush's word, so it is written as that word, and noted with what it held while it is written.
    std::uint32_t *to = memSurface->Bits();
    const std::uint32_t word = PixelFromColour(surface.CurrentBrush()->colour);
    if (followed) {
        pictureChanges.FillSpans(to, *spans, kDrawAreaLeft, kDrawAreaTop, word);
        return;
    }
    const std::uint32_t *from = surface.Bits();
    const int fromWidth = surface.Width();
    for (const RasterSurface::FillSpan &span : *spans) {
        if (span.y < kDrawAreaTop || span.y >= kDrawAreaBottom)
            continue;
        const int left = std::max(span.left, kDrawAreaLeft), right = std::min(span.right + 1, kDrawAreaRight);
        if (left >= right)
            continue;
        std::copy(from + static_cast<std::size_t>(span.y) * fromWidth + left,
                  from + static_cast<std::size_t>(span.y) * fromWidth + right,
                  to + static_cast<std::size_t>(span.y - kDrawAreaTop) * kDrawAreaWidth +
                      (left - kDrawAreaLeft));
    }
}

void CCanopyView::PutBackRun(int y, int left, int right, std::uint32_t word)
{
    if (!memSurface)
        return;
    if (followed) {
        pictureChanges.Fill(memSurface->Bits(), y, left, right, word);
        return;
    }
    std::uint32_t *row = memSurface->Bits() + static_cast<std::size_t>(y) * kDrawAreaWidth;
    std::fill(row + left, row + right, word);
}

void CCanopyView::DrawCanopy(RasterSurface &surface, int originX, int originY)
{
    if (dirty) {
        dirty = false;
        if (firstDraw) {
            memSurface = std::make_unique<RasterSurface>(kDrawAreaWidth, kDrawAreaHeight);
            firstDraw = false;
        }

        // The lines take the pen the surface holds; only the white fill selects a brush, and the slider
        // below relies on it still being selected.
        const auto pairAt = [&](std::size_t i) {
            return i < outline.size() ? outline[i] : OutlinePoint{0, 0};
        };
        for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxOutlinePairs); ++i) {
            OutlinePoint p = pairAt(i);
            if (p.x == 0 && p.y == 0)
                break;
            if (p.x == kStartMarker.x && p.y == kStartMarker.y) {
                p = pairAt(++i);
                surface.MoveTo(originX + p.x, originY + p.y);
            }
            if (p.x > 0 && p.y > 0)
                surface.LineTo(originX + p.x, originY + p.y);
            if (p.x == kWhiteFillMarker.x && p.y == kWhiteFillMarker.y) {
                surface.SelectObject(MakeBrush(kWhite));
                p = pairAt(++i);
                surface.FloodFill(originX + p.x, originY + p.y, kBlack);
            }
        }

        DrawSlider(surface, originX, originY);

        const int count = PanelCount();
        for (int row = 0; row < count; ++row) {
            const PanelRecord &panel = Panel(row);
            if (panel.colour == kWhite)
                continue;
            surface.SelectObject(MakeBrush(panel.colour));
            surface.FloodFill(originX + panel.seedX, originY + panel.seedY, kBlack);
        }
        CopyToPicture(surface, kWholeDrawArea);
    }
    surface.BitBlt(kDrawAreaLeft, kDrawAreaTop, kDrawAreaWidth, kDrawAreaHeight, *memSurface, 0, 0);
}

void CCanopyView::DrawSlider(RasterSurface &surface, int originX, int originY)
{
    surface.SelectObject(MakePen(kBlack, 1));
    const auto line = [&](int x, int y) { surface.LineTo(originX + x, originY + y); };

    surface.MoveTo(originX + kSliderOuterLeft, originY + kSliderOuterTop);
    line(kSliderOuterRight, kSliderOuterTop);
    line(kSliderOuterRight, kSliderOuterBottom);
    line(kSliderOuterLeft, kSliderOuterBottom);
    line(kSliderOuterLeft, kSliderOuterTop);
    surface.ExtFloodFill(originX + 485, originY + 152, kBlack);

    surface.MoveTo(originX + kSliderInnerLeft, originY + kSliderInnerTop);
    line(kSliderInnerRight, kSliderInnerTop);
    line(kSliderInnerRight, kSliderInnerBottom);
    line(kSliderInnerLeft, kSliderInnerBottom);
    line(kSliderInnerLeft, kSliderInnerTop);

    const auto circle = [&](int left, int top) {
        surface.Ellipse(originX + left, originY + top, originX + left + 9, originY + top + 9);
    };
    circle(407, 150);
    circle(478, 150);
    circle(407, 181);
    circle(478, 181);
}

int CCanopyView::FillAt(RasterSurface &surface, int x, int y, int originX, int originY, COLORREF colour)
{
    const COLORREF c0 = surface.GetPixel(x, y);

    const bool inOuter = originX + kSliderOuterLeft < x && x < originX + kSliderOuterRight &&
                         originY + kSliderOuterTop < y && y < originY + kSliderOuterBottom;
    const bool inInner = originX + kSliderInnerLeft < x && x < originX + kSliderInnerRight &&
                         originY + kSliderInnerTop < y && y < originY + kSliderInnerBottom;
    if (inOuter && !inInner)
        return 1;

    // The runs along the click's row and column tell a closed region from one that reaches the frame.
    // A pixel is the click's colour as GetPixel would tell it: off the surface only when the click is off
    // it too. The pixel words are read in place, as the fill reads them.
    const bool inside = surface.Contains(x, y);
    const std::uint32_t c0Bits = PixelFromColour(c0) & 0x00FFFFFFu;
    const std::uint32_t *bits = surface.Bits();
    const int width = surface.Width();
    const auto same = [&](int i, int j) {
        if (!surface.Contains(i, j))
            return !inside;
        return inside && (bits[static_cast<std::size_t>(j) * width + i] & 0x00FFFFFFu) == c0Bits;
    };
    int i = x;
    while (i < kDrawAreaRight && same(i, y))
        ++i;
    if (i >= kDrawAreaRight - 3)
        return 1;
    i = x;
    while (i >= kDrawAreaLeft && same(i, y))
        --i;
    if (i <= kDrawAreaLeft + 3)
        return 1;
    int j = y;
    while (j <= kDrawAreaBottom && same(x, j))
        ++j;
    if (j >= kDrawAreaBottom - 3)
        return 1;
    // The background just above the slider runs down onto the slider's top edge.
    if (originX + kSliderOuterLeft <= x && x <= originX + kSliderOuterRight && j == originY + kSliderOuterTop)
        return 1;
    j = y;
    while (j >= kDrawAreaTop && same(x, j))
        --j;
    if (j <= kDrawAreaTop + 3)
        return 1;

    // A fill is a full flood of the region; the tests above keep it from escaping the canopy.
    surface.SelectObject(MakeBrush(colour));
    // Only what the fill painted differs from the picture.
    CopyFillToPicture(surface, surface.FloodFill(x, y, kBlack));
    return 0;
}

int CCanopyView::FindPanel(int id) const
{
    if (id == 0)
        return -1;
    const int limit = std::min(static_cast<int>(panels.size()), kMaxPanelRows);
    for (int row = 0; row < limit; ++row) {
        const int rowId = panels[static_cast<std::size_t>(row)].id;
        if (rowId == 0)
            return -1;
        if (rowId == id)
            return row;
    }
    return -1;
}

void CCanopyView::DrainPending(const RasterSurface &surface, int originX, int originY)
{
    while (!pending.empty()) {
        const int row = pending.back();
        pending.pop_back();
        const PanelRecord &panel = Panel(row);
        if (panel.id == 0)
            continue;
        const COLORREF c = surface.GetPixel(originX + panel.seedX, originY + panel.seedY);
        if (c != CLR_INVALID && c != panel.colour)
            SetPanelColour(row, c);
    }
}

void CCanopyView::SyncColors(RasterSurface &surface, int originX, int originY, bool matchRibs)
{
    DrainPending(surface, originX, originY);

    const int count = PanelCount();
    for (int row = 0; row < count; ++row) {
        const PanelRecord &panel = Panel(row);
        const COLORREF c = surface.GetPixel(originX + panel.seedX, originY + panel.seedY);
        if (c == CLR_INVALID || c == panel.colour)
            continue;
        SetPanelColour(row, c);
        if (!matchRibs)
            continue;
        surface.SelectObject(MakeBrush(c));
        for (const int link : panel.links) {
            const int k = FindPanel(link);
            if (k < 0)
                break;
            const int x = originX + Panel(k).seedX, y = originY + Panel(k).seedY;
            // Every region of the drawing that holds a seed is of one colour throughout: the canopy is
            // drawn over an erased area with its insides flooded white before it is split, and from then
            // on a region changes only by fills, each of which paints all of it, or by copies of a
            // drawing that was so. A region whose seed shows c already is c everywhere, and its fill,
            // the most of a click's cost, would change no pixel.
            // What each fill painted is copied to the picture before the next fill: the picture then
            // holds the last paint of every pixel, as one copy after the pass would give it.
            if (surface.GetPixel(x, y) != c)
                CopyFillToPicture(surface, surface.FloodFill(x, y, kBlack));
            pending.push_back(k);
        }
    }

    // Rows before a spreading row were filled on screen but not read again in this pass; reading them
    // now keeps the table equal to the screen, so a design saved or printed after any click is whole.
    DrainPending(surface, originX, originY);
}
