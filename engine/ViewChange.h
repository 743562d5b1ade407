#pragma once

#include "canopy/Colour.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCanopyView;

// A canopy view as an action found it: its picture's pixels and its panel colours. Taking a state again
// reuses the memory of the last one, so recording a click allocates nothing once warm.
struct ViewState {
    bool hadPicture = false;
    std::vector<std::uint32_t> pixels; // the picture row after row, when the view had one
    std::vector<COLORREF> colours;     // one per panel row

    void Take(const CCanopyView &view);
};

// What one action changed in a view: the pixels of its picture and the colours of its panels, each with
// its value before and after. It holds only what changed: runs of a row whose pixels went from one
// colour to another, and the panels whose colour changed.
class CViewChange
{
public:
    CViewChange() = default;
    // `after`'s picture must be up to date: an action that marked the view dirty has been painted.
    CViewChange(const ViewState &before, const CCanopyView &after);

    bool Empty() const { return !redraw && pixels.empty() && colours.empty(); }
    // Put back the pixels and colours as they were before the action, or as it left them. The caller
    // shows the picture again (a paint of a view that is not dirty copies it to the window).
    void Undo(CCanopyView &view) const { Apply(view, false); }
    void Redo(CCanopyView &view) const { Apply(view, true); }

    // Heap memory the change holds.
    std::size_t Bytes() const;

private:
    struct PixelRun {
        std::uint16_t y;
        std::uint16_t x;
        std::uint16_t length;
        std::uint32_t before; // pixel words, as the picture stores them
        std::uint32_t after;
    };
    struct ColourChange {
        int row;
        COLORREF before;
        COLORREF after;
    };

    void Apply(CCanopyView &view, bool forward) const;

    // The view had never been drawn: its first picture is drawn from the table both ways.
    bool redraw = false;
    std::vector<PixelRun> pixels;
    std::vector<ColourChange> colours;
};
