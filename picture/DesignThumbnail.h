#pragma once

#include "canopy/Colour.h"

#include <string>
#include <vector>

class CCanopySet;
class RasterSurface;
struct CanopyCutout;
struct PictureText;

// The canopy of the window surface as the PNG file of a thumbnail, as a file manager shows it: the
// picture the export draws, the canopy alone on a transparent ground, scaled smoothly to fit a square
// of `size` pixels, its longer side `size` long, with the export's text chunks, through the export's
// encoder. It is scaled down from the picture of the smallest whole scale at least that large, never up
// smoothly, the pixels Qt's smooth scaling gives, on the calling thread alone: it starts no thread and
// waits for none. Empty when no file could be made, memory for it too.
std::string DesignThumbnailPng(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies,
                               int size);

// The same from the canopy already cut out of the surface and the picture's texts.
std::string DesignThumbnailPng(const CanopyCutout &cutout, const std::vector<PictureText> &texts, int size);
