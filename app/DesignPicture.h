#pragma once

#include "canopy/Colour.h"

#include <QByteArray>
#include <QImage>

class CCanopySet;
class RasterSurface;

// The drawing area of the window surface as a picture, every pixel made a block of scale x scale pixels
// (no smoothing), with the kind and every panel's code of `kind` in its text.
QImage DesignPicture(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies, int scale);

// The same picture scaled to fit a square of `size` pixels, its longer side `size` long, smoothly: from
// the picture made with the smallest whole scale at least that large, so it is never enlarged smoothly.
QImage DesignThumbnail(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies, int size);

// The picture as the bytes of a PNG file; empty if it could not be encoded.
QByteArray PngBytes(const QImage &picture);
