#pragma once

#include <QWidget>

// The colour map: a small top-level window of its own, with no owner, that lists every fabric's code
// with its English and Russian names. Closing it only hides it.
class CColorsFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CColorsFrame(QWidget *parent = nullptr);

    // Shows the window at (100, 100), 300 x 360 with its frame, on top and active, wherever the user
    // left it before.
    void ShowAtHome();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void PlaceAtHome();

    // The frame the window was last placed with, and whether the window manager had yet to frame it.
    QMargins placedFrame;
    bool framePending = false;
};
