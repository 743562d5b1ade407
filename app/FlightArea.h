#pragma once

#include "engine/RasterSurface.h"
#include "flight/Camera.h"
#include "flight/ColourVision.h"
#include "flight/FlightFrame.h"
#include "flight/Wing.h"
#include "model/KeyboardFocus.h"
#include "shell/FlightPicture.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class CMainDlg;
class FocusArea;

// The picture of the canopy in flight in its window: the shown kind of the main window's design, drawn
// by the flight renderer into a surface of the widget's size each time the design or the camera changes.
// A drag turns the eye around the wing, the wheel comes closer or goes away, the arrow keys turn it and
// Home goes back to the named view. A click on a panel is a click on that panel in the drawing; the
// keyboard reaches the panels through a focus area over the picture, as it reaches the drawing's.
class FlightArea : public QWidget
{
    Q_OBJECT
public:
    explicit FlightArea(CMainDlg &owner, QWidget *parent = nullptr);

    FlightView View() const { return view; }
    // A named view, its own camera again.
    void SetView(FlightView named);
    Vision SeenBy() const { return vision; }
    void SetVision(Vision seenBy);
    const FlightTurn &Turn() const { return turn; }
    void Turn(float azimuth, float elevation);
    void Zoom(float factor);
    void ResetTurn();

    // The design changed: the next paint draws it anew.
    void DesignChanged();
    // The panel row of the shown kind at the widget's pixel, as the last frame shows it; -1 elsewhere.
    int PanelAt(QPoint p);
    // Where the panel shows in the picture: its pixel nearest the middle of its pixels; none when the
    // view hides it.
    std::optional<QPoint> PanelPoint(int row);
    // The picture as the export writes it: this view, turn and vision at `size`.
    QImage Picture(QSize size);
    // The frame as it is on the screen, for tests and screenshots.
    QImage Frame();
    FocusArea *Panels() const { return panels; }
    // The wing of the shown kind, built the first time a view of that kind is drawn.
    const Wing &ShownWing();

    // What the keyboard's focus over the panels asks.
    int PanelCount() const;
    int MoveFrom(int row, Arrow arrow);
    Rect MarkBounds(int row);
    bool OnMark(int row, int x, int y);

signals:
    // The camera or the vision changed.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Draws the frame when the design, the camera or the size changed since the last one.
    void Render();
    // Each panel's pixels in the last frame: their bounds, and the pixel nearest their middle.
    struct PanelPixels {
        Rect bounds;
        QPoint point;
        bool shown = false;
    };
    const std::vector<PanelPixels> &Pixels();
    void Click(int row);
    QString TextOf(int row);

    CMainDlg &owner;
    std::array<std::optional<Wing>, 2> wings;
    RasterSurface surface{1, 1};
    FlightFrame frame;
    bool stale = true;
    bool pixelsStale = true;
    std::vector<PanelPixels> pixels;
    FlightView view = FlightView::Below;
    Vision vision = Vision::Normal;
    FlightTurn turn;
    QPoint pressedAt;
    QPoint lastDrag;
    bool pressed = false;
    bool dragging = false;
    FocusArea *panels = nullptr;
};
