#pragma once

#include "model/FocusRules.h"

class CCanopyDesign;

// The keyboard over the palette's twenty swatches: two rows of ten, a click at the fabric's sample
// point, the mark a frame around the swatch; the palette opens on the fabric in hand.
class SwatchFocus : public FocusRules
{
public:
    explicit SwatchFocus(const CCanopyDesign &design) : design(design) {}

    int Count() const override;
    int Move(int item, Arrow arrow) const override;
    FocusPoint Point(int item) const override;
    Rect MarkBounds(int item) const override;
    bool OnMark(int item, int x, int y) const override;
    int ItemAt(int x, int y) const override;
    int Entry() const override;

private:
    const CCanopyDesign &design;
};
