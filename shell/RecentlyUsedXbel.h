#pragma once

#include "desktopfiles/RecentlyUsedXbel.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class DesignDisk;
class RecentHelper;

// The desktop's list of recently used files (desktopfiles/RecentlyUsedXbel.h, where GLib reads and
// writes it) as the window hands designs to it: by their paths and times as Qt has them.

// A design saved or opened at a time.
struct RecentUse {
    QString path;
    QDateTime time;
};

// The design's entry as the list takes it: its absolute path, cleaned, as the file system's bytes.
RecentlyUsedEntry ToRecentlyUsedEntry(const RecentUse &use);

// WithRecentlyUsedEntries of desktopfiles/ for the designs' paths and times.
QByteArray WithRecentlyUsedEntries(const QByteArray &xbel, const QList<RecentUse> &uses);
QByteArray WithRecentlyUsedEntry(const QByteArray &xbel, const QString &path, const QDateTime &now);

// ~/.local/share/recently-used.xbel, or recently-used.xbel in $XDG_DATA_HOME when that is an absolute
// path.
QString RecentlyUsedListPath();

// Notes the designs in the desktop's list, in this process (NoteRecentlyUsed): one that is anything but
// such a list or cannot be written stays as it is; nothing is told, since the design itself was saved
// or opened. Blocks on nothing but the disk; a big list costs tens of milliseconds, and GLib keeps the
// memory it took for it, so the window leaves it to RecentlyUsedQueue and the queue to tovrila-recent.
void AddToRecentlyUsed(DesignDisk &disk, const QList<RecentUse> &uses);
void AddToRecentlyUsed(DesignDisk &disk, const QString &path);

// Likewise through `helper`, waited for on the caller's thread; the designs no helper took (none found,
// none could be started, or it took no such arguments) are noted in this process with `disk`, so none
// is lost. A helper that was started and then failed or was killed is not followed by a second try
// here: it may have written the list, and a list that ended it would end the program too.
void AddToRecentlyUsed(RecentHelper &helper, DesignDisk &disk, const QList<RecentUse> &uses);
