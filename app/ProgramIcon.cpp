/*
 * Provides icons whose pictures are decoded only when needed. ProgramIconEngine chooses a shipped
 * size for a request, reads it through ReadShippedImage, keeps it and scales it down where
 * necessary. StandardIconEngine puts off asking the base style for its icon in the same way, and
 * LazyExtensionStyle returns one for the extension arrow. The QIcon built on an engine owns it.
 */
#include "app/ProgramIcon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

#include <algorithm>
#include <array>
#include <map>

namespace {

// Must stay in ascending order: Nearest returns the first size that is large enough.
constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128, 256};

class ProgramIconEngine : public QIconEngine
{
public:
    explicit ProgramIconEngine(QString stem) : stem(std::move(stem)) {}

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Nothing is enlarged: 300x300 gives 256x256. A 24x40 request gives 24x24, while 20x20
        // stays 20x20, since its nearest picture, 22, has to be shrunk.
        const int side = Nearest(std::min(size.width(), size.height()));
        return side <= std::min(size.width(), size.height()) ? QSize(side, side) : size;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const int wanted = std::min(size.width(), size.height());
        if (wanted <= 0)
            return {};
        // Kept by shipped size, so requests for 17 to 22 share one decoded picture and only the
        // scaling is repeated.
        QPixmap &kept = pixmaps[Nearest(wanted)];
        if (kept.isNull())
            kept = QPixmap::fromImage(
                ReadShippedImage(QStringLiteral(":/icons/%1-%2.png").arg(stem).arg(Nearest(wanted)), "png"));
        const QSize actual = actualSize(size, mode, state);
        return kept.size() == actual ? kept
                                     : kept.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical units: 16x16 on a device of ratio 2 asks for 32 pixels,
        // drawn into the same rectangle and so still sharp.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : kSizes)
            sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine *clone() const override { return new ProgramIconEngine(stem); }
    QString key() const override { return QStringLiteral("ProgramIconEngine"); }

private:
    // The smallest size shipped that covers side, or the largest.
    static int Nearest(int side)
    {
        for (const int s : kSizes)
            if (s >= side)
                return s;
        return kSizes.back();
    }

    QString stem;
    std::map<int, QPixmap> pixmaps;
};

// A standard icon of the base style, asked for the first time it is drawn or measured.
class StandardIconEngine : public QIconEngine
{
public:
    StandardIconEngine(const QStyle *style, QStyle::StandardPixmap which, const QWidget *widget)
        : style(style), which(which), widget(widget)
    {
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new StandardIconEngine(style, which, widget); }
    QString key() const override { return QStringLiteral("StandardIconEngine"); }

private:
    const QIcon &Icon()
    {
        // A flag rather than a test for a null icon, so a style that has no such icon is asked
        // only once.
        if (!made) {
            icon = style->standardIcon(which, nullptr, widget);
            made = true;
        }
        return icon;
    }

    const QStyle *style;
    QStyle::StandardPixmap which;
    // The widget may be destroyed before the icon is first drawn; the pointer then reads as null
    // instead of dangling.
    QPointer<const QWidget> widget;
    QIcon icon;
    bool made = false;
};

class LazyExtensionStyle : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        // The engine keeps no style option and later passes null for it, so a call that brings one
        // is answered at once.
        if (which == SP_ToolBarHorizontalExtensionButton && option == nullptr)
            return QIcon(new StandardIconEngine(baseStyle(), which, widget));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

QImage ReadShippedImage(const QString &path, const char *format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QStyle *LazyIconStyle()
{
    return new LazyExtensionStyle;
}

QIcon ProgramIcon(const QString &stem)
{
    return QIcon(new ProgramIconEngine(stem));
}
