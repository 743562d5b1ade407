#pragma once

#include "engine/CanopyView.h"

#include <string_view>

// The row of the panel named `name` in the view, or -1.
inline int FindRowNamed(const CCanopyView &view, std::string_view name)
{
    for (int row = 0; row < view.PanelCount(); ++row) {
        if (name == NameOf(view.Panel(row)))
            return row;
    }
    return -1;
}
