#include "model/PanelFocus.h"

#include "engine/CanopyView.h"
#include "engine/PanelMap.h"
#include "model/CanopyDesign.h"

int PanelFocus::Count() const
{
    const CCanopyView *view = design.Canopies().View(design.ShownKind());
    return view ? view->PanelCount() : 0;
}

int PanelFocus::Move(int item, Arrow arrow) const
{
    return PanelInDirection(*design.Canopies().View(design.ShownKind()), item, arrow);
}

FocusPoint PanelFocus::Point(int item) const
{
    return SeedPoint(*design.Canopies().View(design.ShownKind()), item);
}

Rect PanelFocus::MarkBounds(int item) const
{
    return PanelBounds(design.PanelMap(design.ShownKind()), item);
}

bool PanelFocus::OnMark(int item, int x, int y) const
{
    return OnPanelMark(design.PanelMap(design.ShownKind()), item, x, y);
}

int PanelFocus::ItemAt(int x, int y) const
{
    return design.PanelMap(design.ShownKind()).PanelAt(x, y);
}
