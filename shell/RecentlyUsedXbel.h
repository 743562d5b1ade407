#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class DesignDisk;

// The desktop's list of recently used files, ~/.local/share/recently-used.xbel (under $XDG_DATA_HOME
// when that is set), in the XBEL form of the freedesktop.org desktop bookmarks, read and written by
// GLib's GBookmarkFile as GTK does: GNOME's file chooser and file manager list a design there under
// "Recent".

// The largest list that is read. A long-lived desktop's list is a few megabytes; a larger file is left
// alone rather than read whole.
inline constexpr qint64 kMaxRecentlyUsedSize = 16 << 20;

// A design saved or opened at a time.
struct RecentUse {
    QString path;
    QDateTime time;
};

// The list, as it was, with each design noted as used by the program at its time: the design's entry
// (its file URI) is added, or its times of change and visit renewed with the time it was added kept; it
// names the design's type and the program, whose use is counted. Every other entry stays as GLib keeps
// it. Empty when `xbel` is no such list, when writing it back would lose one of its entries, or when it
// would grow by more than the entries of `uses` alone take: the list must then not be written over. An
// empty `xbel` starts a new list.
QByteArray WithRecentlyUsedEntries(const QByteArray &xbel, const QList<RecentUse> &uses);
QByteArray WithRecentlyUsedEntry(const QByteArray &xbel, const QString &path, const QDateTime &now);

// Notes the designs in the desktop's list, which is replaced as every file of the program is. The list
// is read only when it is a regular file of at most kMaxRecentlyUsedSize bytes (ReadUserFile); one that
// is anything else, is no list or cannot be written stays as it is; nothing is told, since the design
// itself was saved or opened. Blocks on nothing but the disk; a big list costs tens of milliseconds, so
// the window leaves it to RecentlyUsedQueue.
void AddToRecentlyUsed(DesignDisk &disk, const QList<RecentUse> &uses);
void AddToRecentlyUsed(DesignDisk &disk, const QString &path);
