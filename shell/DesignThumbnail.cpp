#include "shell/DesignThumbnail.h"

#include "engine/CanopyView.h"
#include "picture/DesignPicture.h"
#include "picture/PictureTexts.h"
#include "picture/PngEncoder.h"

#include <QImage>

#include <algorithm>

std::string DesignThumbnailPng(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies,
                               int size)
{
    const CanopyCutout cutout = CutOutCanopy(surface);
    if (size < 1 || cutout.pixels.empty())
        return {};
    // Premultiplied, so that smoothing never mixes the colour of a transparent pixel into the edge.
    const QImage area = QImage(reinterpret_cast<const uchar *>(cutout.pixels.data()), cutout.width,
                               cutout.height, cutout.width * 4, QImage::Format_ARGB32)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int longer = std::max(cutout.width, cutout.height);
    const int scale = (size + longer - 1) / longer;
    QImage thumbnail = area.scaled(area.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (std::max(thumbnail.width(), thumbnail.height()) != size)
        thumbnail = thumbnail.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    thumbnail = std::move(thumbnail).convertToFormat(QImage::Format_ARGB32);
    const PixelBlock block{reinterpret_cast<const std::uint32_t *>(thumbnail.constBits()), thumbnail.width(),
                           thumbnail.height(), static_cast<int>(thumbnail.bytesPerLine() / 4)};
    return EncodePng(block, 1, DesignPictureTexts(kind, canopies), PngOptions{true, true});
}
