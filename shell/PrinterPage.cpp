#include "shell/PrinterPage.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int CellHeight(QFont font, int pixelSize, QPaintDevice *device)
{
    font.setPixelSize(pixelSize);
    return QFontMetrics(font, device).height();
}

} // namespace

PrinterPage::PrinterPage(QPainter &painter) : painter(painter)
{
    ascent = painter.fontMetrics().ascent();
}

int PrinterPage::DpiX() const
{
    return painter.device()->logicalDpiX();
}

int PrinterPage::DpiY() const
{
    return painter.device()->logicalDpiY();
}

int PrinterPage::PrintableWidth() const
{
    return painter.device()->width();
}

void PrinterPage::SelectFont(std::string_view face, int cellHeight)
{
    QFont font(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
    font.setStyleHint(QFont::TypeWriter);
    QPaintDevice *device = painter.device();

    // The cell grows with the pixel size in steps that the hinting makes uneven, so the estimate from
    // a large size is refined by looking at its neighbours. A tie goes to the smaller size.
    constexpr int kProbe = 1000;
    const int cellAtProbe = std::max(1, CellHeight(font, kProbe, device));
    const int estimate = std::max(1, cellHeight * kProbe / cellAtProbe);
    int best = estimate;
    int bestError = std::abs(CellHeight(font, estimate, device) - cellHeight);
    for (int size = std::max(1, estimate - 4); size <= estimate + 4; ++size) {
        const int error = std::abs(CellHeight(font, size, device) - cellHeight);
        if (error < bestError || (error == bestError && size < best)) {
            best = size;
            bestError = error;
        }
    }

    font.setPixelSize(best);
    painter.setFont(font);
    ascent = QFontMetrics(font, device).ascent();
}

int PrinterPage::TextWidth(std::string_view utf8) const
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal reach = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
    return static_cast<int>(std::ceil(reach));
}

void PrinterPage::DrawText(int x, int y, std::string_view utf8)
{
    painter.drawText(x, y + ascent, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}
