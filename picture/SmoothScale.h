#pragma once

#include <cstdint>
#include <vector>

// A picture of 0xAARRGGBB words, premultiplied by their alpha, made smaller by averaging the area of the
// source each pixel covers, as Qt's smooth scaling of an ARGB32_Premultiplied image does (an area
// average in fixed point, 14 bits to a pixel), pixel for pixel. The source is `pixels`, `width` x
// `height` words row after row, each shown as a block of `blockSize` x `blockSize` pixels, so a picture
// enlarged first costs no memory of its own. `toWidth` and `toHeight` must be at least 1 and smaller
// than the enlarged source's. Runs on the calling thread alone, so it never waits for one; a picture it
// cannot hold throws std::bad_alloc.
std::vector<std::uint32_t> ScaleDownSmoothly(const std::vector<std::uint32_t> &pixels, int width, int height,
                                             int blockSize, int toWidth, int toHeight);

// The same words with their colour divided by their alpha again (straight alpha, as a PNG file holds
// it), rounded as Qt's conversion from ARGB32_Premultiplied to ARGB32 rounds.
void Unpremultiply(std::vector<std::uint32_t> &pixels);
