#pragma once

class QWidget;

// Gives a shown top-level window an empty title. Qt names a window whose title is empty after the
// application; on X11 the names the window manager reads are set empty again.
void ShowEmptyTitle(QWidget &window);
