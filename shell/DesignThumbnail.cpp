#include "shell/DesignThumbnail.h"

#include "picture/PictureTexts.h"
#include "picture/PngEncoder.h"
#include "engine/CanopyView.h"

#include <QImage>

#include <algorithm>

std::string DesignThumbnailPng(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies,
                               int size)
{
    if (size < 1 || surface.Width() < kDrawAreaLeft + kDrawAreaWidth ||
        surface.Height() < kDrawAreaTop + kDrawAreaHeight)
        return {};
    const QImage window(reinterpret_cast<const uchar *>(surface.Bits()), surface.Width(), surface.Height(),
                        surface.BytesPerLine(), QImage::Format_RGB32);
    const QImage area = window.copy(kDrawAreaLeft, kDrawAreaTop, kDrawAreaWidth, kDrawAreaHeight);
    const int longer = std::max(kDrawAreaWidth, kDrawAreaHeight);
    const int scale = (size + longer - 1) / longer;
    QImage thumbnail = area.scaled(area.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (std::max(thumbnail.width(), thumbnail.height()) != size)
        thumbnail = thumbnail.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    thumbnail = std::move(thumbnail).convertToFormat(QImage::Format_RGB32);
    const PixelBlock block{reinterpret_cast<const std::uint32_t *>(thumbnail.constBits()), thumbnail.width(),
                           thumbnail.height(), static_cast<int>(thumbnail.bytesPerLine() / 4)};
    return EncodePng(block, 1, DesignPictureTexts(kind, canopies));
}
