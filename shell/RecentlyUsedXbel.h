#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class DesignDisk;

// The desktop's list of recently used files, ~/.local/share/recently-used.xbel (under $XDG_DATA_HOME
// when that is set), in the XBEL form of the freedesktop.org desktop bookmarks, as GLib writes and
// reads it: GNOME's file chooser and file manager list a design there under "Recent".

// The file, as it was, with the design at `path` noted as used by the program at `now`: the design's
// entry (a file URI) is added, or its times of change and visit renewed with the time it was added
// kept; it names the design's type and the program, whose use is counted. Every other entry, and all
// else of the file, stays. Empty when `xbel` holds something that is no such list, which must then not
// be written over; an empty `xbel` starts a new list.
QByteArray WithRecentlyUsedEntry(const QByteArray &xbel, const QString &path, const QDateTime &now);

// Notes the design in the desktop's list, which is replaced as every file of the program is. A list that
// cannot be read, is no list or cannot be written stays as it is; nothing is told, since the design
// itself was saved or opened.
void AddToRecentlyUsed(DesignDisk &disk, const QString &path);
