#pragma once

#include "model/FocusRules.h"

class CCanopyDesign;

// The keyboard over the panels of the design's shown kind: moves by the panels' seeds, a click at the
// seed, the mark inside the panel's region.
class PanelFocus : public FocusRules
{
public:
    explicit PanelFocus(CCanopyDesign &design) : design(design) {}

    int Count() const override;
    int Move(int item, Arrow arrow) const override;
    FocusPoint Point(int item) const override;
    Rect MarkBounds(int item) const override;
    bool OnMark(int item, int x, int y) const override;
    int ItemAt(int x, int y) const override;

private:
    // The panel map is made the first time it is asked for, so the design is not const here.
    CCanopyDesign &design;
};
