#pragma once

#include "canopy/Colour.h"

// The window and frame colours of the shell. None is black or white: black bounds every fill and white
// marks an uncoloured panel, so a frame of either would change what a click may fill.
inline constexpr COLORREF kWindowColour = MakeColour(240, 240, 240);
inline constexpr COLORREF kEdgeLight = MakeColour(227, 227, 227);
inline constexpr COLORREF kEdgeHighlight = MakeColour(252, 252, 252);
inline constexpr COLORREF kEdgeShadow = MakeColour(160, 160, 160);
inline constexpr COLORREF kEdgeDarkShadow = MakeColour(105, 105, 105);
