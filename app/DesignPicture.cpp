/*
 * Cuts the drawing area out of the window surface, enlarges it by a whole factor and attaches the
 * design's texts; the thumbnail is built on that picture, and PNG encoding is a separate last
 * step.
 */
#include "app/DesignPicture.h"

#include "design/PictureTexts.h"
#include "window/ClientLayout.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>

QImage DesignPicture(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies, int scale)
{
    // This image borrows the surface's pixels; copy() below gives the area its own, so the
    // returned picture does not depend on the surface.
    const QImage window(reinterpret_cast<const uchar *>(surface.Bits()), surface.Width(), surface.Height(),
                        surface.BytesPerLine(), QImage::Format_RGB32);
    const QImage area = window.copy(kDrawRect.left, kDrawRect.top, kDrawRect.right - kDrawRect.left,
                                    kDrawRect.bottom - kDrawRect.top);
    QImage picture = area.scaled(area.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (const PictureText &text : DesignPictureTexts(kind, canopies))
        picture.setText(QString::fromLatin1(text.key.data(), static_cast<qsizetype>(text.key.size())),
                        QString::fromLatin1(text.value.data(), static_cast<qsizetype>(text.value.size())));
    return picture;
}

QImage DesignThumbnail(const RasterSurface &surface, CanopyKind kind, const CCanopySet &canopies, int size)
{
    const int longer = std::max(kDrawRect.right - kDrawRect.left, kDrawRect.bottom - kDrawRect.top);
    // Rounds up, and stays at 1 even for a size of 0. Were the longer side 400, size 500 would
    // give 899 / 400 = 2, and the 800-pixel picture is then shrunk to 500.
    const int scale = std::max(1, (size + longer - 1) / longer);
    const QImage picture = DesignPicture(surface, kind, canopies, scale);
    if (std::max(picture.width(), picture.height()) == size)
        return picture;
    return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QByteArray PngBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return {};
    return bytes;
}
