/*
 * Shows a focus area to Qt's accessibility as a list and its items as the list's children. The
 * factory makes the list interface for the widget; the list makes an item's interface when that
 * index is first asked for, registers it with Qt and keeps just the id. Item interfaces store no
 * text, place or state, so each such query goes back to the area by index and gets its present
 * answer.
 */
#include "app/FocusAreaAccessible.h"

#include "app/FocusArea.h"

#include <QPointer>
#include <QWindow>

namespace {

// One swatch or panel of a focus area. It holds no object of its own; it lives as long as the area's
// interface, which deletes it.
class FocusItemAccessible : public QAccessibleInterface
{
public:
    FocusItemAccessible(FocusArea *area, int index) : area(area), index(index) {}

    int Index(const FocusArea *of) const { return of == area ? index : -1; }

    // An interface outlives its item when the area shrinks: after a drop from five items to three,
    // index 4 is invalid, and it is valid again once the count passes 4.
    bool isValid() const override { return area && index < area->ItemCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return area ? area->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return area ? QAccessible::queryAccessibleInterface(area.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && area ? area->ItemText(index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return area ? area->ItemScreenRect(index) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        // The current item stays selected while the focus is elsewhere; it counts as focused only
        // while the area has the keyboard focus.
        const bool current = area->FocusedItem() == index;
        state.selected = current;
        state.focused = current && area->hasFocus();
        return state;
    }

private:
    // Becomes null when the widget is destroyed, so a late query gets an empty answer.
    QPointer<FocusArea> area;
    int index;
};

QAccessibleInterface *FocusAreaFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(FocusArea::staticMetaObject.className()) && object)
        if (auto *area = qobject_cast<FocusArea *>(object))
            return new FocusAreaAccessible(area);
    return nullptr;
}

} // namespace

FocusAreaAccessible::FocusAreaAccessible(FocusArea *area) : QAccessibleWidget(area, QAccessible::List)
{
}

FocusAreaAccessible::~FocusAreaAccessible()
{
    // Registered interfaces belong to Qt's cache, and these have no QObject whose end would remove
    // them.
    for (const QAccessible::Id id : std::as_const(items))
        QAccessible::deleteAccessibleInterface(id);
}

FocusArea *FocusAreaAccessible::Area() const
{
    return static_cast<FocusArea *>(widget());
}

int FocusAreaAccessible::childCount() const
{
    return Area()->ItemCount();
}

QAccessibleInterface *FocusAreaAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // The range check comes first, so a kept interface past the present count is not handed out.
    if (const auto found = items.constFind(index); found != items.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto *item = new FocusItemAccessible(Area(), index);
    items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int FocusAreaAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *item = dynamic_cast<const FocusItemAccessible *>(child);
    const int index = item ? item->Index(Area()) : -1;
    // A foreign interface or another area's item arrives here as -1, which passes the comparison
    // unchanged.
    return index < childCount() ? index : -1;
}

QAccessibleInterface *FocusAreaAccessible::focusChild() const
{
    return Area()->hasFocus() ? child(Area()->FocusedItem()) : nullptr;
}

QAccessibleInterface *FocusAreaAccessible::childAt(int x, int y) const
{
    // A point on no item gives -1, which child() turns into null.
    return child(Area()->ItemAtScreen(QPoint(x, y)));
}

void InstallFocusAreaAccessibility()
{
    // The static's initialiser runs once, however many areas call this; the comma supplies a value
    // because installFactory returns none.
    static const bool installed = (QAccessible::installFactory(FocusAreaFactory), true);
    Q_UNUSED(installed);
}
