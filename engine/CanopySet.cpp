#include "engine/CanopySet.h"

CCanopySet::CCanopySet()
    : nineCellView(std::make_unique<CCanopyView>(NineCellOutline(), NineCellPanels())),
      sevenCellView(std::make_unique<CCanopyView>(SevenCellOutline(), SevenCellPanels()))
{
}

CCanopySet::~CCanopySet()
{
    nineCellView.reset();
    sevenCellView.reset();
}

CCanopyView *CCanopySet::View(CanopyKind kind)
{
    switch (kind) {
    case kSevenCell:
        return sevenCellView.get();
    case kNineCell:
        return nineCellView.get();
    default:
        return nullptr;
    }
}

const CCanopyView *CCanopySet::View(CanopyKind kind) const
{
    return const_cast<CCanopySet *>(this)->View(kind);
}

void CCanopySet::DrawCanopy(RasterSurface &surface, CanopyKind kind, int originX, int originY)
{
    if (CCanopyView *view = View(kind))
        view->DrawCanopy(surface, originX, originY);
}

void CCanopySet::ResetColors(CanopyKind kind)
{
    if (CCanopyView *view = View(kind))
        view->ResetColors();
}

int CCanopySet::FillAt(RasterSurface &surface, CanopyKind kind, int x, int y, int originX, int originY,
                       COLORREF colour)
{
    CCanopyView *view = View(kind);
    // For a kind without a view the result is 1 and the surface stays untouched.
    return view ? view->FillAt(surface, x, y, originX, originY, colour) : 1;
}

void CCanopySet::SyncColors(RasterSurface &surface, CanopyKind kind, int originX, int originY, bool matchRibs)
{
    if (CCanopyView *view = View(kind))
        view->SyncColors(surface, originX, originY, matchRibs);
}
