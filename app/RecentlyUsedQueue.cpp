#include "app/RecentlyUsedQueue.h"

#include "desktopfiles/RecentHelper.h"
#include "disk/DesignDisk.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <malloc.h>
#include <memory>
#include <pthread.h>
#include <sched.h>

namespace {

// Watches the window for its first paint; the start is queued behind it, so it follows the frame.
class FirstFrame : public QObject
{
public:
    FirstFrame(QWidget &window, std::function<void()> then) : QObject(&window), then(std::move(then))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (then && (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this, start = std::exchange(then, {})] {
                start();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> then;
};

} // namespace

RecentlyUsedQueue::RecentlyUsedQueue(Writer writer, Hasten hasten)
    : writer(std::move(writer)), hasten(std::move(hasten))
{
    if (!this->writer) {
        // A disk serves one thread: this one is the list's thread's alone.
        auto disk = std::make_shared<DesignDisk>();
        auto helper = std::make_shared<RecentHelper>(RecentHelperOfThisProgram());
        this->writer = [disk, helper](const QList<RecentUse> &uses) {
            AddToRecentlyUsed(*helper, *disk, uses);
        };
        this->hasten = [helper] { helper->Hasten(); };
    }
}

RecentlyUsedQueue::~RecentlyUsedQueue()
{
    bool waiting;
    {
        const std::lock_guard guard(lock);
        waiting = !pending.isEmpty();
    }
    if (waiting)
        Start();
    {
        const std::lock_guard guard(lock);
        ending = true;
    }
    wake.notify_one();
    if (thread.joinable()) {
        // The run ends on the list: it is now waited for, so it no longer yields to anything, nor does
        // the helper it runs.
        const sched_param normal{};
        pthread_setschedparam(thread.native_handle(), SCHED_OTHER, &normal);
        if (hasten)
            hasten();
        thread.join();
    }
}

void RecentlyUsedQueue::Add(const QString &path)
{
    {
        const std::lock_guard guard(lock);
        pending.append(RecentUse{path, QDateTime::currentDateTimeUtc()});
    }
    wake.notify_one();
}

void RecentlyUsedQueue::Start()
{
    if (!thread.joinable())
        thread = std::thread([this] { Work(); });
}

void RecentlyUsedQueue::StartAfterFirstFrame(QWidget &window)
{
    new FirstFrame(window, [this] { Start(); });
}

void RecentlyUsedQueue::Work()
{
    // Run only when the processors have nothing else to do, so the window's work never waits on it.
    const sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    std::unique_lock guard(lock);
    for (;;) {
        wake.wait(guard, [this] { return ending || !pending.isEmpty(); });
        if (pending.isEmpty())
            return;
        const QList<RecentUse> uses = std::exchange(pending, {});
        guard.unlock();
        writer(uses);
        // Where the thread wrote the list itself, its megabytes were this thread's alone; what malloc
        // holds of them goes back to the system, not to a heap the window never uses.
        malloc_trim(0);
        guard.lock();
    }
}
