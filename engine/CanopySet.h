#pragma once

#include "engine/CanopyView.h"

#include <iosfwd>
#include <memory>

// Both canopy kinds side by side; every operation goes to the view of the kind named, and a kind other
// than 0 and 1 takes no view at all. WriteColors and ReadColors live with the view's in
// design/CanopyView_PanelSection.cpp, PrintColors in order/CanopyView_PanelList.cpp.
class CCanopySet
{
public:
    CCanopySet();
    virtual ~CCanopySet();
    CCanopySet(const CCanopySet &) = delete;
    CCanopySet &operator=(const CCanopySet &) = delete;

    CCanopyView *View(CanopyKind kind);
    const CCanopyView *View(CanopyKind kind) const;

    void DrawCanopy(RasterSurface &surface, CanopyKind kind, int originX, int originY);
    void ResetColors(CanopyKind kind);
    int FillAt(RasterSurface &surface, CanopyKind kind, int x, int y, int originX, int originY,
               COLORREF colour);
    void SyncColors(RasterSurface &surface, CanopyKind kind, int originX, int originY, bool matchRibs);

    int WriteColors(CanopyKind kind, std::ostream &out) const;
    int ReadColors(CanopyKind kind, std::istream &in);
    int PrintColors(CanopyKind kind, PrintPage &page) const;

private:
    std::unique_ptr<CCanopyView> nineCellView;
    std::unique_ptr<CCanopyView> sevenCellView;
};
