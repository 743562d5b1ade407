#pragma once

#include "shell/RecentlyUsedXbel.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QWidget;

// The designs waiting to be noted in the desktop's list of recent files, noted there on a thread of
// their own. A long-lived desktop's list is megabytes that GLib reads and writes whole, tens of
// milliseconds a time: the window's Save and Open only hand the design over, and the thread starts once
// the window has shown its first frame, so neither waits on the list. The thread runs only on idle
// processors (SCHED_IDLE), so the window's work never waits on it; the uses that gather meanwhile are
// written in one go. Those handed over before the queue ends are all written before it is gone, the
// thread then at the normal priority.
class RecentlyUsedQueue
{
public:
    // What notes a batch of uses; AddToRecentlyUsed with a disk of the thread's own unless given.
    using Writer = std::function<void(const QList<RecentUse> &)>;

    explicit RecentlyUsedQueue(Writer writer = {});
    ~RecentlyUsedQueue();
    RecentlyUsedQueue(const RecentlyUsedQueue &) = delete;
    RecentlyUsedQueue &operator=(const RecentlyUsedQueue &) = delete;

    // The design at `path` was saved or opened now.
    void Add(const QString &path);
    // The thread notes what was handed over, and all that follows.
    void Start();
    // Starts the thread from the window's event loop once `window` has drawn its first frame.
    void StartAfterFirstFrame(QWidget &window);

private:
    void Work();

    Writer writer;
    std::mutex lock;
    std::condition_variable wake;
    QList<RecentUse> pending;
    bool ending = false;
    std::thread thread;
};
