#pragma once

#include "canopy/Colour.h"

#include <string>
#include <vector>

class CCanopySet;

// A text chunk of the design's picture: a key and its Latin-1 value.
struct PictureText {
    std::string key;
    std::string value;
};

// What a picture of a design carries besides its pixels, so that the maker can read the codes off the
// file: "Canopy", the kind line of the design file, and "Panels", the panel section of the design file
// with its group headers, every row "name: code", lines separated by LF. Nothing for another kind.
std::vector<PictureText> DesignPictureTexts(CanopyKind kind, const CCanopySet &canopies);
