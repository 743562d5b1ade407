#include "app/MenuKeys.h"

#include <QAction>
#include <QMenuBar>
#include <QShortcut>

namespace {

QList<QKeySequence> UsualKeys(QKeySequence::StandardKey key)
{
    switch (key) {
    case QKeySequence::Open:
        return {QKeySequence(Qt::CTRL | Qt::Key_O)};
    case QKeySequence::Save:
        return {QKeySequence(Qt::CTRL | Qt::Key_S)};
    case QKeySequence::Print:
        return {QKeySequence(Qt::CTRL | Qt::Key_P)};
    case QKeySequence::Quit:
        return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    case QKeySequence::Undo:
        return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case QKeySequence::Redo:
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
    default:
        return {};
    }
}

} // namespace

void AddMenuBarKey(QWidget &window, QMenuBar &menuBar)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    key->setContext(Qt::ApplicationShortcut);
    QObject::connect(key, &QShortcut::activated, &menuBar, [&window, &menuBar] {
        const QList<QAction *> menus = menuBar.actions();
        if (menus.isEmpty())
            return;
        if (!window.isActiveWindow()) {
            window.raise();
            window.activateWindow();
        }
        menuBar.setActiveAction(menus.constFirst());
    });
}

QList<QKeySequence> MenuKeys(QKeySequence::StandardKey key, const QList<QKeySequence> &platform)
{
    QList<QKeySequence> keys;
    for (const QKeySequence &sequence : platform)
        if (!sequence.isEmpty() && !keys.contains(sequence))
            keys << sequence;
    for (const QKeySequence &usual : UsualKeys(key))
        if (!keys.contains(usual))
            keys << usual;
    return keys;
}

QList<QKeySequence> MenuKeys(QKeySequence::StandardKey key)
{
    return MenuKeys(key, QKeySequence::keyBindings(key));
}

QList<QKeySequence> RedoKeys()
{
    return MenuKeys(QKeySequence::Redo);
}

void SetMenuKeys(QAction &item, QKeySequence::StandardKey key)
{
    item.setShortcuts(MenuKeys(key));
    item.setShortcutContext(Qt::ApplicationShortcut);
}
