#include "app/ColorsFrame.h"

#include "app/ProgramIcon.h"
#include "app/SurfaceDrawing.h"
#include "canopy/FabricPalette.h"

#include <QCloseEvent>
#include <QPainter>

namespace {

constexpr int kLeft = 100;
constexpr int kTop = 100;
constexpr int kOuterWidth = 300;
constexpr int kOuterHeight = 360;

} // namespace

CColorsFrame::CColorsFrame(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString());
    setFont(ShellFont());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowIcon(ProgramIcon(QStringLiteral("tovrila-colours")));
    setFixedSize(kOuterWidth, kOuterHeight);
}

void CColorsFrame::ShowAtHome()
{
    show();
    // The frame is the window manager's; its width is known once the window is shown.
    const QSize frame = frameGeometry().size() - geometry().size();
    setFixedSize(QSize(kOuterWidth, kOuterHeight) - frame);
    move(kLeft, kTop);
    raise();
    activateWindow();
}

void CColorsFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    const auto text = [&](int x, int y, const QString &s) {
        painter.drawText(QRect(x, y, width(), height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    };
    int y = 5;
    for (const PaletteColor *row = FabricPalette; row->colour != CLR_INVALID; ++row, y += 16) {
        text(10, y, QString::fromLatin1(row->code, 3));
        text(50, y, QString::fromUtf8(row->englishName));
        text(140, y, QString::fromUtf8(row->russianName));
    }
}

void CColorsFrame::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}
