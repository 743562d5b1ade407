#pragma once

#include "engine/CanopyView.h"
#include "support/ReferenceFill.h"

#include <vector>

// The read-back and spread of a click as the rule states it, step by step: every linked panel of a
// panel whose colour changed is flooded with the plain reference fill, whatever its pixels show, and
// pushed onto its own pending stack. Like the view it drains the stack after the pass too, so that the
// table equals the screen. It keeps the view's table; the view's picture is left alone.
class ReferencePropagation
{
public:
    void SyncColors(CCanopyView &view, RasterSurface &surface, int originX, int originY, bool matchRibs)
    {
        Drain(view, surface, originX, originY);
        for (int row = 0; row < view.PanelCount(); ++row) {
            const PanelRecord &panel = view.Panel(row);
            const COLORREF c = surface.GetPixel(originX + panel.seedX, originY + panel.seedY);
            if (c == CLR_INVALID || c == panel.colour)
                continue;
            view.SetPanelColour(row, c);
            if (!matchRibs)
                continue;
            for (const int link : panel.links) {
                const int k = view.FindPanel(link);
                if (k < 0)
                    break;
                ReferenceFill(surface, originX + view.Panel(k).seedX, originY + view.Panel(k).seedY, kBlack,
                              c);
                pending.push_back(k);
            }
        }
        Drain(view, surface, originX, originY);
    }

private:
    void Drain(CCanopyView &view, const RasterSurface &surface, int originX, int originY)
    {
        while (!pending.empty()) {
            const int row = pending.back();
            pending.pop_back();
            const PanelRecord &panel = view.Panel(row);
            if (panel.id == 0)
                continue;
            const COLORREF c = surface.GetPixel(originX + panel.seedX, originY + panel.seedY);
            if (c != CLR_INVALID && c != panel.colour)
                view.SetPanelColour(row, c);
        }
    }

    std::vector<int> pending;
};
