#include "picture/DesignPicture.h"

#include "picture/PictureTexts.h"
#include "picture/PngEncoder.h"
#include "engine/CanopyView.h"

std::string DesignPicturePng(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies,
                             int scale)
{
    if (surface.Width() < kDrawAreaLeft + kDrawAreaWidth || surface.Height() < kDrawAreaTop + kDrawAreaHeight)
        return {};
    const int wordsPerLine = surface.Width();
    const PixelBlock area{surface.Bits() + kDrawAreaTop * wordsPerLine + kDrawAreaLeft, kDrawAreaWidth,
                          kDrawAreaHeight, wordsPerLine};
    return EncodePng(area, scale, DesignPictureTexts(kind, canopies));
}
