#pragma once

#include "canopy/Colour.h"

#include <string>

class CCanopySet;
class RasterSurface;

// The drawing area of the window surface as the bytes of a PNG file, every pixel made a block of scale x
// scale pixels, with the kind and every panel's code of `kind` in its text chunks (DesignPictureTexts).
// Empty when no file could be made: a scale too large, or a surface that does not hold the area.
std::string DesignPicturePng(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies,
                             int scale);
