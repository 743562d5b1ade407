#pragma once

#include <QKeySequence>
#include <QList>

class QMenuBar;
class QWidget;

// F10 opens the menu bar's first menu while the window is active, as desktop programs do.
void AddMenuBarKey(QWidget &window, QMenuBar &menuBar);

// Redo's keys: the platform's own, then Ctrl+Shift+Z and Ctrl+Y where the platform has not named
// them, so both work on every desktop.
QList<QKeySequence> RedoKeys();
