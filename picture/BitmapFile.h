#pragma once

#include "engine/RasterSurface.h"

#include <string_view>

// A BMP file's picture, as the bytes of the file. An uncompressed 24-bit picture, its rows bottom up or
// top down, is read here; any other kind of BMP is left to the caller.
struct BitmapFile {
    enum class Result {
        Read,       // `picture` holds it, pixel for pixel
        NotHandled, // a BMP this reader does not read, or no BMP at all
        CutShort,   // fewer bytes than the header states: no picture rather than rows of nothing
    };
    Result result = Result::NotHandled;
    RasterSurface picture{0, 0};
};

BitmapFile DecodeBitmapFile(std::string_view bytes);
