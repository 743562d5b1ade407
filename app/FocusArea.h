#pragma once

#include "engine/RasterSurface.h"
#include "model/FocusRules.h"

#include <QAccessible>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

// A part of the client area that the keyboard reaches: it takes the focus in its turn of the tab chain,
// the arrow keys move the focus between its items, and Space or Enter on the focused item makes the
// click that a click at the item's point would make. Only while it holds the focus does it take those
// keys; every other key, Esc among them, goes on to the window. It lies over the client area and lets
// every mouse event through to it.
//
// The focused item's mark is painted over the client area's picture by this widget's own paint, never
// into the design's surface, so a fill still reads exactly what the design drew. Screen readers hear
// each item as it takes the focus, with the text the pointer's tooltip shows over it.
class FocusArea : public QWidget
{
    Q_OBJECT
public:
    // The rules are the model's; `text` words an item for screen readers.
    FocusArea(const Rect &area, std::unique_ptr<const FocusRules> rules,
              std::function<QString(int item)> text, QWidget *clientArea);

    int ItemCount() const;
    // The focused item, whatever the area holds now (a tab change may leave fewer items than before);
    // -1 when there is none.
    int FocusedItem() const;
    void SetFocusedItem(int item);
    QString ItemText(int item) const;
    // The item's mark on the screen, for screen readers.
    QRect ItemScreenRect(int item) const;
    int ItemAtScreen(QPoint global) const;

signals:
    // Space or Enter on the focused item: a left-button release at the client point.
    void picked(int x, int y);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Tells screen readers about the focused item.
    void Announce(QAccessible::Event what);
    void UpdateMark(int item);

    std::unique_ptr<const FocusRules> rules;
    std::function<QString(int item)> text;
    int focused = 0;
};
