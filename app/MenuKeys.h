#pragma once

#include <QKeySequence>
#include <QList>

class QAction;
class QMenuBar;
class QWidget;

// F10 opens the menu bar's first menu, as desktop programs do: from the window, and from the program's
// other windows (the colour map), which bring the window up first.
void AddMenuBarKey(QWidget &window, QMenuBar &menuBar);

// The keys of a standard command: those the platform gives, then the usual ones it did not name (Ctrl+O,
// Ctrl+S, Ctrl+P, Ctrl+Q, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y), so the keys the README promises work on
// every desktop, also under a platform theme that names none or other ones. The first is the one the
// menu shows.
QList<QKeySequence> MenuKeys(QKeySequence::StandardKey key, const QList<QKeySequence> &platform);
QList<QKeySequence> MenuKeys(QKeySequence::StandardKey key);

// Redo's keys: MenuKeys(QKeySequence::Redo).
QList<QKeySequence> RedoKeys();

// Gives a menu item the command's keys, for the whole program: they reach the item from every window of
// the program that a modal dialog does not block, the colour map included.
void SetMenuKeys(QAction &item, QKeySequence::StandardKey key);
