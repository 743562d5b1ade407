/*
 * Supplies two keyboard conventions: an F10 shortcut that activates the menu bar, and a list of
 * Redo keys without duplicates.
 */
#include "app/MenuKeys.h"

#include <QAction>
#include <QMenuBar>
#include <QShortcut>

void AddMenuBarKey(QWidget &window, QMenuBar &menuBar)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    // The menu bar is the connection's context, so the captured reference is not used once the bar
    // is destroyed.
    QObject::connect(key, &QShortcut::activated, &menuBar, [&menuBar] {
        const QList<QAction *> menus = menuBar.actions();
        if (!menus.isEmpty())
            menuBar.setActiveAction(menus.constFirst());
    });
}

QList<QKeySequence> RedoKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!keys.contains(key))
            keys << key;
    return keys;
}
