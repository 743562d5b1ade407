#pragma once

#include "canopy/Colour.h"

#include <span>

struct Wing;

// The two skies a canopy is judged against from the ground: a clear blue sky overhead and a bright
// overcast. The README states them.
inline constexpr COLORREF kClearSky = MakeColour(86, 142, 212);     // #568ED4
inline constexpr COLORREF kOvercastSky = MakeColour(190, 194, 200); // #BEC2C8

// Relative luminance as WCAG 2 defines it: 0.2126 R + 0.7152 G + 0.0722 B of the linear components.
double RelativeLuminance(COLORREF colour);
// (L1 + 0.05) / (L2 + 0.05), the lighter over the darker: 1 for equal colours, 21 for black and white.
double ContrastRatio(COLORREF a, COLORREF b);

struct SkyContrast {
    COLORREF fabric = kWhite; // the bottom skin's largest fabric
    double clearSky = 1;
    double overcastSky = 1;
};

// How well the canopy reads from the ground: the fabric covering the most of the bottom skin (by area;
// on a tie the one of the earlier row), and its contrast ratio against each sky. colours holds the
// fabric of each panel row; a missing row is white.
SkyContrast BottomContrast(const Wing &wing, std::span<const COLORREF> colours);
