#include "picture/DesignThumbnail.h"

#include "picture/DesignPicture.h"
#include "picture/PictureTexts.h"
#include "picture/PngEncoder.h"
#include "picture/SmoothScale.h"

#include <algorithm>
#include <new>

std::string DesignThumbnailPng(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies,
                               int size)
{
    try {
        return DesignThumbnailPng(CutOutCanopy(surface), DesignPictureTexts(kind, canopies), size);
    } catch (const std::bad_alloc &) {
        // A thumbnailer may run in a small address space: no memory is no thumbnail, never a crash.
        return {};
    }
}

std::string DesignThumbnailPng(const CanopyCutout &cutout, const std::vector<PictureText> &texts, int size)
{
    try {
        if (size < 1 || cutout.pixels.empty())
            return {};
        const int longer = std::max(cutout.width, cutout.height);
        const int scale = (size + longer - 1) / longer;
        const PngOptions options{true, true};
        if (longer * scale == size) {
            const PixelBlock block{cutout.pixels.data(), cutout.width, cutout.height, cutout.width};
            return EncodePng(block, scale, texts, options);
        }
        // The cutout's pixels are opaque or wholly transparent (0), so they are premultiplied already.
        const int width = static_cast<int>(std::int64_t(cutout.width) * size / longer);
        const int height = static_cast<int>(std::int64_t(cutout.height) * size / longer);
        std::vector<std::uint32_t> scaled = ScaleDownSmoothly(cutout.pixels, cutout.width, cutout.height,
                                                              scale, std::max(width, 1), std::max(height, 1));
        Unpremultiply(scaled);
        const PixelBlock block{scaled.data(), std::max(width, 1), std::max(height, 1), std::max(width, 1)};
        return EncodePng(block, 1, texts, options);
    } catch (const std::bad_alloc &) {
        return {};
    }
}
