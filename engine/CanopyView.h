#pragma once

#include "canopy/CanopyTables.h"
#include "engine/RasterSurface.h"
#include "engine/WrittenRows.h"

#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

class PrintPage;

// The drawing area of the main window, in client pixels. The view's picture is a copy of exactly this
// block, whatever origin the canopy is drawn at.
inline constexpr int kDrawAreaLeft = 10;
inline constexpr int kDrawAreaTop = 33;
inline constexpr int kDrawAreaWidth = 542;
inline constexpr int kDrawAreaHeight = 185;

// One canopy kind: its outline, its panel colours, and an off-screen copy of the drawing area that
// every paint after the first is served from until the view is marked dirty.
// The drawing and the fill are in engine/CanopyView.cpp; the panel section of a design file in
// design/CanopyView_PanelSection.cpp and the order form's panel list in order/CanopyView_PanelList.cpp,
// each with the layer that owns its format.
class CCanopyView
{
public:
    // The panel table is copied, so each view owns the colours of its kind; every row becomes white.
    CCanopyView(OutlineTable outline, PanelTable panels);
    virtual ~CCanopyView();
    CCanopyView(const CCanopyView &) = delete;
    CCanopyView &operator=(const CCanopyView &) = delete;

    // Every panel white and the picture out of date; pending and the picture itself stay.
    void ResetColors();

    // Draws the canopy from the tables when dirty, then always restores the picture to the drawing area.
    void DrawCanopy(RasterSurface &surface, int originX, int originY);
    void DrawSlider(RasterSurface &surface, int originX, int originY);

    // 0 when the click lay in a closed region and was filled, 1 when refused (nothing drawn).
    int FillAt(RasterSurface &surface, int x, int y, int originX, int originY, COLORREF colour);
    int FindPanel(int id) const;
    // Reads every panel's colour back from its seed pixel and, with matchRibs, spreads a changed colour
    // to the other panels of its cell. The table equals the screen when it returns.
    void SyncColors(RasterSurface &surface, int originX, int originY, bool matchRibs);

    // The panel section of a design file, on a stream whose line ends are '\n' (in design/).
    int WriteColors(std::ostream &out) const;
    int ReadColors(std::istream &in);

    // The panel list of the order form (in order/).
    int PrintColors(PrintPage &page) const;

    // Rows from 0 while the id is not 0, at most kMaxPanelRows; the ids never change, so it is counted once.
    int PanelCount() const { return panelCount; }
    const PanelRecord &Panel(int row) const { return panels[static_cast<std::size_t>(row)]; }
    void SetPanelColour(int row, COLORREF colour) { panels[static_cast<std::size_t>(row)].colour = colour; }

    bool IsDirty() const { return dirty; }
    void MarkDirty() { dirty = true; }
    bool HasPicture() const { return !firstDraw; }
    const RasterSurface *Picture() const { return memSurface.get(); }
    // What was written over the picture since ForgetPictureChanges, noted as it was written: of a fill,
    // each run it painted with the word it held. The undo history takes its step from these notes, so a
    // click costs what it painted, with no copy of the picture kept beside it.
    // Only what was written since a copy first took them is noted: a copy that has none takes the whole
    // picture, and a view no copy follows (a canopy drawn to be printed) notes nothing.
    const WrittenRows &PictureChanges() const { return pictureChanges; }
    void ForgetPictureChanges()
    {
        pictureChanges.Forget();
        followed = true;
    }
    // Only the undo history writes the picture itself, putting back pixels left .. right - 1 of row y
    // that a step changed, all of one word. Nothing happens while there is no picture.
    void PutBackRun(int y, int left, int right, std::uint32_t word);
    std::size_t PendingCount() const { return pending.size(); }

private:
    // Copies the part of the drawing area inside changed (surface pixels) to the picture.
    void CopyToPicture(const RasterSurface &surface, const Rect &changed);
    // Copies what the surface's last fill painted, whose box was `box`: its runs where the fill kept
    // them, else the box.
    void CopyFillToPicture(const RasterSurface &surface, const Rect &box);
    void DrainPending(const RasterSurface &surface, int originX, int originY);
    int CountPanels() const;

    std::vector<int> pending; // a stack: panel rows filled by propagation whose colour waits to be read
    OutlineTable outline;
    std::vector<PanelRecord> panels;
    int panelCount;
    bool dirty = true;
    bool firstDraw = true;
    // The picture is this surface's own pixel store: 542 x 185, the copy of the drawing area.
    std::unique_ptr<RasterSurface> memSurface;
    WrittenRows pictureChanges{kDrawAreaWidth, kDrawAreaHeight};
    bool followed = false;
};
