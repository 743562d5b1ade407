#include "app/ClientArea.h"

#include "model/WindowColours.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

ClientArea::ClientArea(RasterSurface &surface, QWidget *parent)
    : QWidget(parent), surface(surface), eraseRect{0, 0, surface.Width(), surface.Height()}
{
    setFixedSize(surface.Width(), surface.Height());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::Invalidate(const Rect &rect, bool erase)
{
    if (erase) {
        eraseRect = erasePending
                        ? Rect{std::min(eraseRect.left, rect.left), std::min(eraseRect.top, rect.top),
                               std::max(eraseRect.right, rect.right), std::max(eraseRect.bottom, rect.bottom)}
                        : rect;
        erasePending = true;
    }
    paintPending = true;
    update(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void ClientArea::PaintPending()
{
    if (!paintPending)
        return;
    paintPending = false;
    if (erasePending) {
        erasePending = false;
        surface.FillRect(eraseRect, kWindowColour);
    }
    emit paintRequested();
}

void ClientArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWindow *shown = window()->windowHandle();
    if (shown == watchedWindow)
        return;
    if (watchedWindow)
        watchedWindow->removeEventFilter(this);
    watchedWindow = shown;
    if (watchedWindow)
        watchedWindow->installEventFilter(this);
}

bool ClientArea::eventFilter(QObject *watched, QEvent *event)
{
    // When a compositor gives the window decorations or takes them away, Qt repaints only what it takes to
    // be out of date, and pixels of the old title bar stay in the client area. The surface costs one blit.
    if (watched == watchedWindow && (event->type() == QEvent::Expose || event->type() == QEvent::Resize))
        update();
    return QWidget::eventFilter(watched, event);
}

void ClientArea::paintEvent(QPaintEvent *)
{
    PaintPending();
    const QImage image(reinterpret_cast<const uchar *>(surface.Bits()), surface.Width(), surface.Height(),
                       surface.BytesPerLine(), QImage::Format_RGB32);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), image);
}

void ClientArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // On a scaled screen a logical pixel covers several device pixels: all of them hit that pixel.
        const QPointF p = event->position();
        emit leftReleased(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    }
    QWidget::mouseReleaseEvent(event);
}
