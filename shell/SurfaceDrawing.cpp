#include "shell/SurfaceDrawing.h"

#include "model/WindowColours.h"

#include <QImage>
#include <QPainter>

namespace {

QColor ToQColor(COLORREF c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

QImage SurfaceImage(RasterSurface &surface)
{
    return QImage(reinterpret_cast<uchar *>(surface.Bits()), surface.Width(), surface.Height(),
                  surface.BytesPerLine(), QImage::Format_RGB32);
}

void DrawSurfaceText(QPainter &painter, const Rect &r, const QString &text, COLORREF colour, bool centred)
{
    painter.setPen(ToQColor(colour));
    const int flags = Qt::AlignTop | Qt::TextDontClip | (centred ? Qt::AlignHCenter : Qt::AlignLeft);
    painter.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), flags, text);
}

bool SurfacePatch::Restore(RasterSurface &surface, const Rect &rect, std::uint64_t key) const
{
    if (!valid || key != kept || rect.left != place.left || rect.top != place.top ||
        rect.right != place.right || rect.bottom != place.bottom)
        return false;
    surface.BitBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, pixels, 0, 0);
    return true;
}

void SurfacePatch::Keep(const RasterSurface &surface, const Rect &rect, std::uint64_t key)
{
    if (pixels.Width() != rect.right - rect.left || pixels.Height() != rect.bottom - rect.top)
        pixels = RasterSurface(rect.right - rect.left, rect.bottom - rect.top);
    pixels.BitBlt(0, 0, pixels.Width(), pixels.Height(), surface, rect.left, rect.top);
    place = rect;
    kept = key;
    valid = true;
}

QFont ShellFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

QPalette ShellPalette()
{
    const QColor face = ToQColor(kWindowColour);
    QPalette palette(face, face);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Light, ToQColor(kEdgeHighlight));
        palette.setColor(group, QPalette::Midlight, ToQColor(kEdgeLight));
        palette.setColor(group, QPalette::Mid, ToQColor(kEdgeShadow));
        palette.setColor(group, QPalette::Dark, ToQColor(kEdgeShadow));
        palette.setColor(group, QPalette::Shadow, ToQColor(kEdgeDarkShadow));
        palette.setColor(group, QPalette::Highlight, QColor(0, 120, 215));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, ToQColor(kEdgeShadow));
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}
