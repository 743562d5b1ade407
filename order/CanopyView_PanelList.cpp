/*
 * Prints a view's panels in two columns, one line per panel with its name and fabric code. A
 * single pass over the rows moves the print position down a step per panel, and a group heading
 * due before a row moves it to another column or block. The canopy set picks the view by kind and
 * prints nothing when it has none.
 */
#include "canopy/FabricPalette.h"
#include "engine/CanopySet.h"
#include "engine/CanopyView.h"
#include "order/FormLayout.h"
#include "order/PrintPage.h"

#include <cstdio>
#include <string_view>

int CCanopyView::PrintColors(PrintPage &page) const
{
    const int dpiX = page.DpiX();
    const int dpiY = page.DpiY();
    const int x0 = PageDistance(form::kLeft, dpiX);
    const int x1 = PageDistance(form::kRight, dpiX);
    const int top = PageDistance(form::kPanelTop, dpiY);
    const int step = PageDistance(form::kPanelStep, dpiY);
    const int ribGap = PageDistance(form::kRibGap, dpiY);
    const int ribToSlider = PageDistance(form::kRibToSlider, dpiY);

    int x = x0;
    int y = top;
    // Height of the rib heading, from which the right-hand stabilizer and slider headings are
    // placed; the ribs must therefore come before both in row order.
    int ribHeader = top;
    page.DrawText(x, y, "TOP PANELS");

    const int count = PanelCount();
    for (int row = 0; row < count; ++row) {
        const PanelRecord &panel = Panel(row);
        const std::string_view name = NameOf(panel);
        switch (HeadingBefore(name)) {
        case GroupHeading::Bottom:
            x = x1;
            y = top;
            page.DrawText(x, y, "BOTTOM PANELS");
            break;
        case GroupHeading::Ribs:
            // y still stands at the last line printed, so the ribs start below the group before
            // them.
            y += ribGap;
            x = x0;
            page.DrawText(x, y, "RIB COLORS");
            ribHeader = y;
            break;
        case GroupHeading::Stabilizers:
            x = x1;
            y = ribHeader;
            page.DrawText(x, y, "STABILIZER COLORS");
            break;
        case GroupHeading::Slider:
            x = x1;
            y = ribHeader + ribToSlider;
            page.DrawText(x, y, "SLIDER COLOR");
            break;
        case GroupHeading::None:
            break;
        }

        const int index = FindPaletteIndex(panel.colour);
        // A colour without a palette index prints the code of entry 0.
        const PaletteColor &fabric = FabricPalette[index < 0 ? 0 : index];
        char line[16];
        std::snprintf(line, sizeof line, "%.*s: %3s", static_cast<int>(name.size()), name.data(),
                      fabric.code);
        y += step;
        page.DrawText(x, y, line);
    }
    return 0;
}

int CCanopySet::PrintColors(CanopyKind kind, PrintPage &page) const
{
    const CCanopyView *view = View(kind);
    return view ? view->PrintColors(page) : 0;
}
