#include "app/RecentlyUsedQueue.h"

#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// What the queue's thread was given, and where and when it ran.
struct Written {
    std::mutex lock;
    QStringList paths;
    int batches = 0;
    bool onCallersThread = false;
    bool afterPaint = true;
};

class PaintedWidget : public QWidget
{
public:
    std::atomic<bool> painted = false;

protected:
    void paintEvent(QPaintEvent *) override { painted = true; }
};

RecentlyUsedQueue::Writer Recording(Written &written, const PaintedWidget *widget = nullptr)
{
    QThread *caller = QThread::currentThread();
    return [&written, caller, widget](const QList<RecentUse> &uses) {
        const std::lock_guard guard(written.lock);
        ++written.batches;
        written.onCallersThread = written.onCallersThread || QThread::currentThread() == caller;
        if (widget && !widget->painted)
            written.afterPaint = false;
        for (const RecentUse &use : uses)
            written.paths << use.path;
    };
}

QStringList Paths(Written &written)
{
    const std::lock_guard guard(written.lock);
    return written.paths;
}

} // namespace

// The designs handed to the desktop's list are written from a thread of their own, once started.
class RecentlyUsedQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void usesAreWrittenInTheirOrderOffTheCallersThreadOnceStarted()
    {
        Written written;
        {
            RecentlyUsedQueue queue(Recording(written));
            queue.Add(QStringLiteral("/home/user/a.txt"));
            queue.Add(QStringLiteral("/home/user/b.txt"));
            QCoreApplication::processEvents();
            QCOMPARE(Paths(written), QStringList());
            queue.Start();
            QTRY_COMPARE(Paths(written), (QStringList{"/home/user/a.txt", "/home/user/b.txt"}));
            queue.Add(QStringLiteral("/home/user/c.txt"));
            QTRY_COMPARE(Paths(written).size(), 3);
        }
        QCOMPARE(Paths(written).last(), QStringLiteral("/home/user/c.txt"));
        QVERIFY(!written.onCallersThread);
    }

    void whatIsHandedOverIsWrittenBeforeTheQueueIsGone()
    {
        Written written;
        {
            RecentlyUsedQueue queue(Recording(written));
            queue.Add(QStringLiteral("/home/user/a.txt"));
        }
        QCOMPARE(Paths(written), QStringList{QStringLiteral("/home/user/a.txt")});
        Written none;
        {
            RecentlyUsedQueue queue(Recording(none));
            queue.Start();
        }
        QCOMPARE(none.batches, 0);
    }

    // The queue's end waits for what the writer runs: the writer is told so while it writes.
    void theWriterIsHastenedWhenTheQueueEndsWhileItWrites()
    {
        std::mutex lock;
        std::condition_variable told;
        bool writing = false;
        bool hastened = false;
        bool hastenedWhileWriting = false;
        {
            RecentlyUsedQueue queue(
                [&](const QList<RecentUse> &) {
                    std::unique_lock guard(lock);
                    writing = true;
                    told.notify_all();
                    hastenedWhileWriting =
                        told.wait_for(guard, std::chrono::seconds(20), [&] { return hastened; });
                },
                [&] {
                    const std::lock_guard guard(lock);
                    hastened = true;
                    told.notify_all();
                });
            queue.Add(QStringLiteral("/home/user/a.txt"));
            queue.Start();
            std::unique_lock guard(lock);
            QVERIFY(told.wait_for(guard, std::chrono::seconds(20), [&] { return writing; }));
            QVERIFY(!hastened);
        }
        QVERIFY(hastenedWhileWriting);
    }

    void theThreadStartsAfterTheWindowsFirstFrame()
    {
        Written written;
        PaintedWidget window;
        window.resize(200, 100);
        RecentlyUsedQueue queue(Recording(written, &window));
        queue.StartAfterFirstFrame(window);
        queue.Add(QStringLiteral("/home/user/start.txt"));
        QCoreApplication::processEvents();
        // Not shown, the window draws nothing, and nothing is written.
        QCOMPARE(Paths(written), QStringList());
        window.show();
        QTRY_COMPARE(Paths(written), QStringList{QStringLiteral("/home/user/start.txt")});
        QVERIFY(window.painted);
        QVERIFY(written.afterPaint);
        QVERIFY(!written.onCallersThread);
    }
};

QTEST_MAIN(RecentlyUsedQueueTest)
#include "RecentlyUsedQueueTest.moc"
