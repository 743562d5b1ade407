#include "app/ClientArea.h"

#include "engine/RasterSurface.h"

#include <QExposeEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QResizeEvent>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// The region of every paint the watched widget gets.
class PaintRecorder : public QObject
{
public:
    using QObject::QObject;
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

using WindowEvent = std::function<std::unique_ptr<QEvent>(QWindow &)>;

} // namespace

Q_DECLARE_METATYPE(WindowEvent)

// A window's expose or size change repaints the whole client area, whatever part of the window the
// platform names: a compositor that changes the window's decorations names little or none of it.
class ClientAreaTest : public QObject
{
    Q_OBJECT

private slots:
    void repaintsAllOnEveryExposeAndSizeChange_data()
    {
        QTest::addColumn<WindowEvent>("event");
        QTest::newRow("expose of a corner above it")
            << WindowEvent([](QWindow &) { return std::make_unique<QExposeEvent>(QRegion(0, 0, 4, 4)); });
        QTest::newRow("expose of a strip across it") << WindowEvent([](QWindow &window) {
            return std::make_unique<QExposeEvent>(QRegion(0, 30, window.width(), 3));
        });
        QTest::newRow("expose naming nothing")
            << WindowEvent([](QWindow &) { return std::make_unique<QExposeEvent>(QRegion()); });
        QTest::newRow("size change") << WindowEvent(
            [](QWindow &window) { return std::make_unique<QResizeEvent>(window.size(), window.size()); });
    }

    void repaintsAllOnEveryExposeAndSizeChange()
    {
        QFETCH(WindowEvent, event);
        RasterSurface surface(120, 80);
        // A window with a bar above the client area, as the main window has its menu.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *bar = new QWidget(&window);
        bar->setFixedHeight(20);
        layout->addWidget(bar);
        auto *area = new ClientArea(surface, &window);
        layout->addWidget(area);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The paints of the first show are all done before the event is sent.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        PaintRecorder recorder;
        area->installEventFilter(&recorder);

        QWindow *handle = window.windowHandle();
        QVERIFY(handle);
        const std::unique_ptr<QEvent> sent = event(*handle);
        QCoreApplication::sendEvent(handle, sent.get());

        QTRY_VERIFY2_WITH_TIMEOUT(QRegion(area->rect()).subtracted(recorder.painted).isEmpty(),
                                  "the client area was not painted whole", 2000);
    }
};

QTEST_MAIN(ClientAreaTest)
#include "ClientAreaTest.moc"
