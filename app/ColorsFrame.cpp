#include "app/ColorsFrame.h"

#include "app/EmptyTitle.h"
#include "app/ProgramIcon.h"
#include "canopy/FabricPalette.h"
#include "shell/SurfaceDrawing.h"

#include <QCloseEvent>
#include <QPainter>
#include <QWindow>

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
    ShowEmptyTitle(*this);
    PlaceAtHome();
    raise();
    activateWindow();
}

void CColorsFrame::PlaceAtHome()
{
    placedFrame = windowHandle()->frameMargins();
    framePending = placedFrame.isNull();
    const QRect home(kLeft, kTop, kOuterWidth, kOuterHeight);
    // The client area is what the frame leaves: with a 30 pixel title bar and 1 pixel at the other
    // sides it is 298 x 329, at (101, 130).
    setFixedSize(home.size().shrunkBy(placedFrame));
    setGeometry(home.marginsRemoved(placedFrame));
}

bool CColorsFrame::event(QEvent *event)
{
    // The frame is the window manager's: its size is known once the window manager has framed the
    // window, which may come after the window is shown. The window is placed again then.
    if (framePending && windowHandle() && windowHandle()->frameMargins() != placedFrame)
        PlaceAtHome();
    return QWidget::event(event);
}

void CColorsFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The window is marked as painting all its pixels, so the background must be filled here.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    const auto text = [&](int x, int y, const QString &s) {
        painter.drawText(QRect(x, y, width(), height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    };
    int y = 5;
    // Rows are 16 pixels apart, starting at 5, 21 and 37, and the list ends at the row whose
    // colour is CLR_INVALID.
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
