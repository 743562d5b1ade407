#pragma once

#include "engine/RasterSurface.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

// Shows the window surface under the menu bar. A paint that was asked for first runs the owner's paint
// on the surface (after filling the erased part with the window colour); every paint then shows the
// surface as it is, scaled without smoothing on high-density screens. Each expose and size change of the
// window shows the whole surface again, whatever part the platform names.
class ClientArea : public QWidget
{
    Q_OBJECT
public:
    explicit ClientArea(RasterSurface &surface, QWidget *parent = nullptr);

    // Asks for the owner's paint; with erase, the rectangle is filled with the window colour first.
    void Invalidate(const Rect &rect, bool erase);
    // Shows what was drawn on the surface outside a paint.
    void Present() { update(); }
    // Paints now if a paint is pending, as the platform does before it reads pixels off the screen.
    void PaintPending();

signals:
    // The owner paints the surface now; connected directly, so it has painted when the emit returns.
    void paintRequested();
    // The left button was released over the client pixel (x, y).
    void leftReleased(int x, int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    RasterSurface &surface;
    QPointer<QWindow> watchedWindow;
    bool paintPending = true;
    bool erasePending = true;
    Rect eraseRect;
};
