#pragma once

#include "canopy/Colour.h"

#include <cstdint>
#include <string>
#include <vector>

class CCanopySet;
class RasterSurface;

// The canopy and its slider as the window draws them, on nothing: the pixels of the drawing area inside
// the outermost black outlines, cropped to them, as 0xffRRGGBB words; every other pixel of the crop 0,
// transparent. The window's colour and the drawing area's frame are outside: they are whatever a path
// from the area's edge reaches without crossing black, so a panel never is. Empty (no pixels) when the
// area holds no outline or the surface does not hold the area.
struct CanopyCutout {
    std::vector<std::uint32_t> pixels; // width x height, row after row
    int width = 0;
    int height = 0;
    // The crop's top-left pixel in the drawing area, whose own corner is (kDrawAreaLeft, kDrawAreaTop).
    int left = 0;
    int top = 0;
};
CanopyCutout CutOutCanopy(const RasterSurface &surface);

// The canopy cut out of the drawing area as the bytes of a PNG file with alpha, every pixel made a block
// of scale x scale pixels, with the kind and every panel's code of `kind` in its text chunks
// (DesignPictureTexts). Empty when no file could be made: a scale too large, or a surface that holds no
// canopy.
std::string DesignPicturePng(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies,
                             int scale);
