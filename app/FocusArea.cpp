#include "app/FocusArea.h"

#include "app/FocusAreaAccessible.h"

#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

// Black and white squares of three pixels: on any fabric, and on the light or dark ground around the
// client area's pictures, half of the mark stands out.
QRgb MarkColour(int x, int y)
{
    return (x / 3 + y / 3) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

std::optional<Arrow> ArrowOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return Arrow::Left;
    case Qt::Key_Right:
        return Arrow::Right;
    case Qt::Key_Up:
        return Arrow::Up;
    case Qt::Key_Down:
        return Arrow::Down;
    default:
        return std::nullopt;
    }
}

} // namespace

FocusArea::FocusArea(const Rect &area, std::unique_ptr<const FocusRules> rules,
                     std::function<QString(int item)> text, QWidget *clientArea)
    : QWidget(clientArea), rules(std::move(rules)), text(std::move(text))
{
    InstallFocusAreaAccessibility();
    setGeometry(area.left, area.top, area.right - area.left, area.bottom - area.top);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing of the client area below is hidden: only the mark is painted.
    setAttribute(Qt::WA_NoSystemBackground);
}

int FocusArea::ItemCount() const
{
    return std::max(rules->Count(), 0);
}

int FocusArea::FocusedItem() const
{
    const int count = ItemCount();
    if (count == 0)
        return -1;
    return focused >= 0 && focused < count ? focused : 0;
}

void FocusArea::SetFocusedItem(int item)
{
    if (item < 0 || item >= ItemCount() || item == FocusedItem())
        return;
    UpdateMark(FocusedItem());
    focused = item;
    UpdateMark(focused);
    if (hasFocus())
        Announce(QAccessible::Focus);
}

QString FocusArea::ItemText(int item) const
{
    return item >= 0 && item < ItemCount() && text ? text(item) : QString();
}

QRect FocusArea::ItemScreenRect(int item) const
{
    if (item < 0 || item >= ItemCount() || !parentWidget())
        return {};
    const Rect r = rules->MarkBounds(item);
    return {parentWidget()->mapToGlobal(QPoint(r.left, r.top)), QSize(r.right - r.left, r.bottom - r.top)};
}

int FocusArea::ItemAtScreen(QPoint global) const
{
    if (!parentWidget())
        return -1;
    const QPoint p = parentWidget()->mapFromGlobal(global);
    const int item = rules->ItemAt(p.x(), p.y());
    return item >= 0 && item < ItemCount() ? item : -1;
}

void FocusArea::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int item = FocusedItem();
    if (modifiers != Qt::NoModifier || item < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (const std::optional<Arrow> arrow = ArrowOf(event->key()); arrow) {
        SetFocusedItem(rules->Move(item, *arrow));
        event->accept();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        // A key held down picks once, as one click does.
        if (event->isAutoRepeat())
            return;
        const FocusPoint p = rules->Point(item);
        emit picked(p.x, p.y);
        // A fill names the panel's new fabric.
        Announce(QAccessible::NameChanged);
        return;
    }
    QWidget::keyPressEvent(event);
}

void FocusArea::focusInEvent(QFocusEvent *event)
{
    if (const int item = rules->Entry(); item >= 0 && item < ItemCount())
        focused = item;
    update();
    // The window tells screen readers of this widget's focus once this event has returned; the item is
    // told after that, so it is what they hear last.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            Announce(QAccessible::Focus);
    });
    QWidget::focusInEvent(event);
}

void FocusArea::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void FocusArea::UpdateMark(int item)
{
    if (item < 0)
        return;
    const Rect r = rules->MarkBounds(item);
    update(r.left - x(), r.top - y(), r.right - r.left, r.bottom - r.top);
}

void FocusArea::Announce(QAccessible::Event what)
{
    const int item = FocusedItem();
    if (item < 0)
        return;
    QAccessibleEvent event(this, what);
    event.setChild(item);
    QAccessible::updateAccessibility(&event);
}

void FocusArea::paintEvent(QPaintEvent *)
{
    const int item = FocusedItem();
    if (!hasFocus() || item < 0)
        return;
    const Rect r = rules->MarkBounds(item);
    if (r.IsEmpty())
        return;
    QImage mark(r.right - r.left, r.bottom - r.top, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (rules->OnMark(item, x, y))
                mark.setPixel(x - r.left, y - r.top, MarkColour(x, y));
    QPainter painter(this);
    // On a scaled screen each pixel of the mark covers its square of device pixels, as the picture's do.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(r.left - x(), r.top - y(), mark.width(), mark.height()), mark);
}
