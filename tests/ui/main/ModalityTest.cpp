#include "MainWindowHarness.h"
#include "app/ColorsFrame.h"
#include "app/OptionsDlg.h"
#include "app/QtUserDialogs.h"

#include <QTimer>

using namespace harness;

namespace {

// Counts the presses a widget is given.
class PressCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::MouseButtonPress ? 1 : 0;
        return false;
    }
};

} // namespace

// The dialogs of the main window block only the main window: the colour map has no owner and stays
// usable while the order details are being edited.
class ModalityTest : public QObject
{
    Q_OBJECT

private slots:
    void theColourMapTakesClicksWhileTheOptionsDialogIsOpen()
    {
        ScriptedDialogs scripted;
        CMainDlg dlg(scripted);
        QVERIFY(Show(dlg));
        dlg.OnColors();
        CColorsFrame &frame = dlg.ColorsFrame();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        PressCounter onFrame, onMain;
        frame.installEventFilter(&onFrame);
        dlg.Client()->installEventFilter(&onMain);

        OrderDetails details;
        COptionsDlg options(details, &dlg);
        bool checked = false;
        QTimer::singleShot(0, &options, [&] {
            QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
            const QPoint client = dlg.Client()->mapTo(&dlg, QPoint(300, 200));
            QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, Qt::NoModifier, client);
            checked = true;
            options.reject();
        });
        QtUserDialogs real;
        QCOMPARE(real.Run(options), int(QDialog::Rejected));

        QVERIFY(checked);
        QCOMPARE(options.windowModality(), Qt::WindowModal);
        QCOMPARE(onFrame.presses, 1);
        QCOMPARE(onMain.presses, 0);
    }
};

QTEST_MAIN(ModalityTest)
#include "ModalityTest.moc"
