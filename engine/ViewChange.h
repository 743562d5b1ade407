#pragma once

#include "canopy/Colour.h"
#include "engine/RasterSurface.h"
#include "engine/WrittenRows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCanopyView;

// What one action changed in a canopy view: the pixels of its picture and the colours of its panels, each
// with its value before and after. It holds only what changed: runs of a row whose pixels went from one
// colour to another, and the panels whose colour changed.
class CViewChange
{
public:
    struct ColourChange {
        int row;
        COLORREF before;
        COLORREF after;
    };

    bool Empty() const { return !redraw && pixels.empty() && colours.empty(); }
    // Put back the pixels and colours as they were before the action, or as it left them. The caller
    // shows the picture again (a paint of a view that is not dirty copies it to the window).
    void Undo(CCanopyView &view) const { Apply(view, false); }
    void Redo(CCanopyView &view) const { Apply(view, true); }

    // The panels whose colour changed, each once.
    const std::vector<ColourChange> &Colours() const { return colours; }

    // Heap memory the change holds.
    std::size_t Bytes() const;

    // Pixels x .. x + length - 1 of row y, all `before` and now all `after`: as the view notes them.
    using PixelRun = WrittenRows::Change;

private:
    friend class CViewCopy;

    void Apply(CCanopyView &view, bool forward) const;

    // The view had never been drawn: its first picture is drawn from the table both ways.
    bool redraw = false;
    std::vector<PixelRun> pixels;
    std::vector<ColourChange> colours;
};

// What follows one view's picture and panel colours between the actions of its history. Each time it is
// brought up to date it takes what the view noted it wrote since the last time (of a fill, each run it
// painted with the word it held), so recording a click costs what the click painted, and no copy of the
// picture is kept beside the view's own. One follows a view: it takes the view's notes.
class CViewCopy
{
public:
    // Brings the copy up to the view; what changed since the last time is not kept.
    void Follow(CCanopyView &view) { Update(view, nullptr); }
    // Brings the copy up to the view and gives what changed since the last time. The view's picture must
    // be up to date: an action that marked the view dirty has been painted.
    CViewChange Record(CCanopyView &view)
    {
        CViewChange change;
        Update(view, &change);
        return change;
    }

private:
    void Update(CCanopyView &view, CViewChange *change);

    bool hadPicture = false;
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colours;           // one per panel row
    std::vector<CViewChange::PixelRun> runs; // the runs of a change found by comparing the whole picture
};
