#pragma once

#include <QAccessibleWidget>
#include <QHash>

class FocusArea;

// What screen readers see of a focus area: a list with one item per swatch or panel, named with the
// item's tooltip text, the focused one focused.
class FocusAreaAccessible : public QAccessibleWidget
{
public:
    explicit FocusAreaAccessible(FocusArea *area);
    ~FocusAreaAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    FocusArea *Area() const;

private:
    // The items' interfaces, made when first asked for and kept for the area's life, so a screen
    // reader finds an item where it found it before.
    mutable QHash<int, QAccessible::Id> items;
};

// Lets Qt's accessibility find the interface above for every focus area; once per program.
void InstallFocusAreaAccessibility();
