#pragma once

#include "picture/PictureTexts.h"

#include <cstdint>
#include <string>
#include <vector>

// A block of pixels as RasterSurface stores them: 0xffRRGGBB words, row after row; the top byte is not
// looked at unless the encoder is asked for alpha.
struct PixelBlock {
    const std::uint32_t *first = nullptr;
    int width = 0;
    int height = 0;
    int wordsPerLine = 0;
};

struct PngOptions {
    // An indexed picture when the block has at most 256 colours; off, always RGB.
    bool palette = true;
    // The top byte of every word is the pixel's alpha, 0 transparent to 255 opaque: an indexed file
    // states its palette's alphas in a tRNS chunk, an RGB one is RGBA. Off, every pixel is opaque.
    bool alpha = false;
};

// The block as the bytes of a PNG file, every pixel made a square of scale x scale pixels, with each
// text in a tEXt chunk and a resolution of 96 dots per inch. Up to 256 colours the file is indexed, 8
// bits per pixel, its palette in the order the colours first appear; otherwise RGB, 8 bits per channel,
// every row filtered by its difference to the row above. Either way a row that repeats the one above
// is all zeros after its filter, so the enlarged picture costs the encoder little more than the block
// itself. With alpha, two words of the same colour and different alpha are two colours. Empty when it
// makes no file: an empty block, a scale below 1, a picture more than 2^24 pixels
// wide or tall, a key that is not 1 to 79 printable Latin-1 characters without leading, trailing or
// doubled spaces, or a value holding a zero byte.
std::string EncodePng(const PixelBlock &block, int scale, const std::vector<PictureText> &texts,
                      const PngOptions &options = {});
