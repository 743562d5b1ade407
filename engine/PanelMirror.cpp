/*
 * Repeats a click's fill on the other side of the canopy. FillMirror turns the clicked pixel into
 * a row through the map, and MirrorRow finds that row's partner by the places the panel names
 * give. The partner's seed then serves as the second click.
 */
#include "engine/PanelMirror.h"

#include "engine/CanopySet.h"
#include "engine/PanelMap.h"
#include "engine/PanelPlace.h"

namespace {

int RowAt(const CCanopyView &view, PanelPlace place)
{
    for (int row = 0; row < view.PanelCount(); ++row) {
        const PanelPlace p = PlaceOf(NameOf(view.Panel(row)));
        if (p.group == place.group && p.number == place.number)
            return row;
    }
    return -1;
}

} // namespace

int MirrorRow(const CCanopyView &view, int row)
{
    if (row < 0 || row >= view.PanelCount())
        return -1;
    PanelPlace place = PlaceOf(NameOf(view.Panel(row)));
    switch (place.group) {
    case PanelGroup::Top:
    case PanelGroup::Bottom:
        if (place.number > 1)
            place.number += place.number % 2 == 0 ? 1 : -1;
        break;
    case PanelGroup::Rib: {
        int ribs = 0;
        for (int r = 0; r < view.PanelCount(); ++r)
            ribs += PlaceOf(NameOf(view.Panel(r))).group == PanelGroup::Rib ? 1 : 0;
        // With 7 ribs, rib 2 gives 7 + 1 - 2 = 6, and the middle rib 4 gives itself.
        place.number = ribs + 1 - place.number;
        break;
    }
    case PanelGroup::Stabilizer:
        place.number = 3 - place.number;
        break;
    case PanelGroup::Slider:
        break;
    case PanelGroup::None:
        return -1;
    }
    // A partner the table lacks, such as cell 9 when the cells end at 8, comes back as -1.
    return RowAt(view, place);
}

int FillMirror(CCanopySet &canopies, RasterSurface &surface, CanopyKind kind, const CPanelMap &map, int x,
               int y, int originX, int originY, COLORREF colour, bool matchRibs)
{
    const CCanopyView *view = canopies.View(kind);
    if (!view)
        return 1;
    // The map must have been built for the same kind and origin, since its row indexes this view's
    // table.
    const int row = map.PanelAt(x, y);
    const int mirror = MirrorRow(*view, row);
    if (mirror < 0 || mirror == row)
        return 1;
    const PanelRecord &panel = view->Panel(mirror);
    const int result = canopies.FillAt(surface, kind, originX + panel.seedX, originY + panel.seedY, originX,
                                       originY, colour);
    if (result == 0)
        canopies.SyncColors(surface, kind, originX, originY, matchRibs);
    return result;
}
