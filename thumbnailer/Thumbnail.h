#pragma once

#include "canopy/Colour.h"

#include <memory>
#include <string>
#include <string_view>

class CCanopySet;
class DesignDisk;

// The thumbnail of the design at `design`, `size` pixels on its longer side, written at `thumbnail` as
// the program writes it: through the batch's checks of what it may replace (the design itself, a
// folder, ...), the design opened through DesignDisk and the PNG put in place by DesignDisk::Replace,
// so it is whole or absent after a crash. False when it made none; the old thumbnail is then as it was.
//
// It makes the bytes `tovrila --thumbnail` makes from its window's surface, without the window's design
// object: the fabric colours sampled off the built-in palette picture where the window shows it, and
// only the drawing area drawn, the canopy of the file's kind alone.
bool WriteThumbnail(DesignDisk &disk, const std::string &design, const std::string &thumbnail, int size);

// The fabric table's colours sampled off the palette picture given as the bytes of its BMP file, as the
// window samples them off its surface; false, and the table left, when the bytes are no such picture.
bool SamplePalettePicture(std::string_view bmp);

// The PNG of the thumbnail of `canopies`' canopy of `kind` as the window would draw it; empty when no
// file could be made. The canopy is drawn on a surface of its own.
std::string ThumbnailOfCanopy(CCanopySet &canopies, CanopyKind kind, int size);

// The same, the canopies given up as soon as the canopy is drawn: the cut-out then takes the memory
// their drawing touched, not pages the process has never used, each of which costs a thumbnail about a
// microsecond the first time.
std::string ThumbnailOfCanopy(std::unique_ptr<CCanopySet> canopies, CanopyKind kind, int size);
