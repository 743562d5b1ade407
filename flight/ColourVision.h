#pragma once

#include "canopy/Colour.h"

class RasterSurface;

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

// The matrix of Machado, Oliveira and Fernandes (2009) at severity 1.0 for a vision, row after row: it
// maps linear RGB (sRGB primaries) to what that eye sees. The identity for normal vision.
using VisionMatrix = float[3][3];
const VisionMatrix &MatrixOf(Vision vision);

// The sRGB transfer curve, 0..1 either way.
float LinearFromSrgb(float encoded);
float SrgbFromLinear(float linear);

// A colour as the vision sees it: the sRGB curve undone, the matrix applied, clamped to 0..1, the curve
// applied again. Normal vision returns the colour itself; white and greys are kept by every matrix.
COLORREF SimulateVision(COLORREF colour, Vision vision);
// Every pixel of the surface so; the same input gives the same bytes.
void SimulateVision(RasterSurface &surface, Vision vision);
