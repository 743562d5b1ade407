#pragma once

#include "app/RecentlyUsedQueue.h"

#include <QObject>
#include <QStringList>

class DesignDisk;
class ProgramSettings;
class QWidget;

// The designs last saved or opened, newest first, at most kLimit, each once: kept in the program's
// settings for the runs that follow (for this run only when the settings file is broken, which is then
// left as it is), and each one added is also noted in the desktop's recently-used list, from a thread of
// its own (RecentlyUsedQueue). The run's disk is the window's; the desktop's list is written with one of
// that thread's own.
class RecentDesigns : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype kLimit = 10;

    RecentDesigns(ProgramSettings &settings, DesignDisk &disk, QObject *parent = nullptr);

    const QStringList &Files() const { return files; }
    // The design at `path` was saved or opened: it comes first.
    void Add(const QString &path);
    void Remove(const QString &path);
    // Empties the list, for this run and the next; the desktop's list of recent files is left as it is.
    void Clear();
    // The desktop's list is written once `window` has shown its first frame (else as this list ends).
    void NoteOnDesktopAfterFirstFrame(QWidget &window) { desktop.StartAfterFirstFrame(window); }

signals:
    void changed();

private:
    void Store();

    ProgramSettings &settings;
    QStringList files;
    RecentlyUsedQueue desktop;
};
