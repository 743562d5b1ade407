#pragma once

#include "engine/CanopyView.h"
#include "model/ClientLayout.h"

// Client point of a panel's seed, where the window draws the canopy.
inline int SeedX(const PanelRecord &p)
{
    return kOriginX + p.seedX;
}
inline int SeedY(const PanelRecord &p)
{
    return kOriginY + p.seedY;
}
