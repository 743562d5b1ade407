#include "app/ProgramIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <array>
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
            kept = QPixmap(QStringLiteral(":/icons/%1-%2.png").arg(stem).arg(Nearest(wanted)));
        const QSize actual = actualSize(size, mode, state);
        return kept.size() == actual ? kept : kept.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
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

} // namespace

QIcon ProgramIcon(const QString &stem)
{
    return QIcon(new ProgramIconEngine(stem));
}
