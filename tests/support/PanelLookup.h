#pragma once

#include "canopy/FabricPalette.h"
#include "engine/CanopyView.h"
#include "support/PanelRows.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

// Panels and fabrics by the names the file uses, so tests read like the file.

inline int RowNamed(const CCanopyView &view, std::string_view name)
{
    const int row = FindRowNamed(view, name);
    if (row >= 0)
        return row;
    ADD_FAILURE() << "no panel named '" << name << "'";
    return 0;
}

inline COLORREF ColourNamed(const CCanopyView &view, std::string_view name)
{
    return view.Panel(RowNamed(view, name)).colour;
}

inline void SetColourNamed(CCanopyView &view, std::string_view name, COLORREF colour)
{
    view.SetPanelColour(RowNamed(view, name), colour);
}

inline int FabricRow(std::string_view code)
{
    for (int i = 0; i < kPaletteRows; ++i) {
        if (code == FabricPalette[i].code)
            return i;
    }
    ADD_FAILURE() << "no fabric coded '" << code << "'";
    return 0;
}

// The colour the palette holds for a code right now (the default until a test changes it).
inline COLORREF Fabric(std::string_view code)
{
    return FabricPalette[FabricRow(code)].colour;
}

// Every panel of the view that is not white, as "name=CODE" in table order, with "?" for a colour that
// matches no fabric: a compact picture of a whole view for comparisons.
inline std::string ColouredPanels(const CCanopyView &view)
{
    std::string out;
    for (int row = 0; row < view.PanelCount(); ++row) {
        const PanelRecord &panel = view.Panel(row);
        if (panel.colour == kWhite)
            continue;
        const int fabric = FindPaletteIndex(panel.colour);
        if (!out.empty())
            out += ' ';
        out += std::string(panel.name) + "=" + (fabric < 0 ? std::string("?") : FabricPalette[fabric].code);
    }
    return out;
}
