#include "app/ProgramIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

namespace {

constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128, 256};

class ProgramIconEngine : public QIconEngine
{
public:
    explicit ProgramIconEngine(QString stem) : stem(std::move(stem)) {}

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = Nearest(std::min(size.width(), size.height()));
        return side <= std::min(size.width(), size.height()) ? QSize(side, side) : size;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const int wanted = std::min(size.width(), size.height());
        if (wanted <= 0)
            return {};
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
        if (!made) {
            icon = style->standardIcon(which, nullptr, widget);
            made = true;
        }
        return icon;
    }

    const QStyle *style;
    QStyle::StandardPixmap which;
    QPointer<const QWidget> widget;
    QIcon icon;
    bool made = false;
};

class LazyExtensionStyle : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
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

QImage ReadShippedBitmap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto size = static_cast<std::uint64_t>(bytes.size());
    const auto u16 = [&](std::uint64_t at) {
        return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8;
    };
    const auto u32 = [&](std::uint64_t at) { return u16(at) | u16(at + 2) << 16; };
    // The file header (14 bytes) and at least the 40 bytes of a BITMAPINFOHEADER.
    const auto qtReader = [&] { return ReadShippedImage(path, "bmp").convertToFormat(QImage::Format_RGB32); };
    if (size < 54 || data[0] != 'B' || data[1] != 'M' || u32(14) < 40)
        return qtReader();
    const std::uint64_t offset = u32(10);
    const auto width = static_cast<std::int32_t>(u32(18));
    const auto signedHeight = static_cast<std::int32_t>(u32(22));
    const std::uint32_t compression = u32(30);
    // A negative height stores the rows top down.
    const std::int64_t height = signedHeight < 0 ? -std::int64_t{signedHeight} : signedHeight;
    const std::uint64_t stride = (std::uint64_t(std::max(width, 0)) * 3 + 3) / 4 * 4;
    if (u16(26) != 1 || u16(28) != 24 || compression != 0 || width <= 0 || width > 32767 || height <= 0 ||
        height > 32767)
        return qtReader();
    // Cut short: Qt's reader would fill the rows it lacks with whatever its memory held.
    if (offset > size || stride * std::uint64_t(height) > size - offset)
        return {};

    QImage image(width, static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y) {
        const std::uint64_t row = signedHeight < 0 ? std::uint64_t(y) : std::uint64_t(height - 1 - y);
        const unsigned char *in = data + offset + row * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    return image;
}

QStyle *LazyIconStyle()
{
    return new LazyExtensionStyle;
}

QIcon ProgramIcon(const QString &stem)
{
    return QIcon(new ProgramIconEngine(stem));
}
