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
//
// The list itself is written by tovrila-recent, a short-lived process the thread starts and waits for:
// GLib's allocator keeps what it took for a list of megabytes, which would stay in the window's process
// for the rest of its run. Where the helper is not found or cannot be started, the thread writes the
// list itself, so no design is lost.
class RecentlyUsedQueue
{
public:
    // What notes a batch of uses; unless given, AddToRecentlyUsed through the program's helper
    // (RecentHelperOfThisProgram), with a disk of the thread's own for what the helper does not take.
    using Writer = std::function<void(const QList<RecentUse> &)>;
    // Called as the queue ends, from the thread that ends it: what the writer runs is now waited for.
    using Hasten = std::function<void()>;

    explicit RecentlyUsedQueue(Writer writer = {}, Hasten hasten = {});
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
    Hasten hasten;
    std::mutex lock;
    std::condition_variable wake;
    QList<RecentUse> pending;
    bool ending = false;
    std::thread thread;
};
