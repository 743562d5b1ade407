#include "MainWindowHarness.h"
#include "app/ColorsFrame.h"
#include "app/MainApp.h"
#include "app/OptionsDlg.h"
#include "app/QtUserDialogs.h"

#include <QApplication>
#include <QMessageBox>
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

void ClickFrame(CColorsFrame &frame)
{
    QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
}

QString Plain(QString text)
{
    return text.remove(u'&');
}

} // namespace

// The main window runs as the program runs it, with the real dialogs: its run blocks nothing, and its
// own dialogs block only the main window, so the colour map (no owner) stays usable throughout.
class ModalityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(InstallQtTranslation()); }
    void init() { RestorePaletteDefaults(); }

    void theColourMapTakesClicksDuringTheRunAndWhileTheOptionsDialogIsOpen()
    {
        QtUserDialogs real;
        CMainDlg dlg(real);
        CColorsFrame &frame = dlg.ColorsFrame();
        PressCounter onFrame, onMain;
        frame.installEventFilter(&onFrame);
        dlg.Client()->installEventFilter(&onMain);

        int framePressesBeforeOptions = -1;
        bool optionsChecked = false;
        Qt::WindowModality optionsModality = Qt::NonModal;
        QTimer::singleShot(0, &dlg, [&] {
            dlg.OnColors();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            ClickFrame(frame);
            framePressesBeforeOptions = onFrame.presses;
            // Runs inside the Options dialog's own loop.
            QTimer::singleShot(0, &dlg, [&] {
                auto *options = qobject_cast<COptionsDlg *>(QApplication::activeModalWidget());
                QVERIFY(options);
                optionsModality = options->windowModality();
                ClickFrame(frame);
                const QPoint client = dlg.Client()->mapTo(&dlg, QPoint(300, 200));
                QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, Qt::NoModifier, client);
                optionsChecked = true;
                options->reject();
            });
            ClickButton(dlg, 1019);
            dlg.OnExit();
        });
        dlg.Run();

        QCOMPARE(framePressesBeforeOptions, 1);
        QVERIFY(optionsChecked);
        QCOMPARE(optionsModality, Qt::WindowModal);
        QCOMPARE(onFrame.presses, 2);
        QCOMPARE(onMain.presses, 0);
        QVERIFY(dlg.Design().UnsavedKinds().empty());
    }

    // Esc on the main window asks about the changed drawing; Esc and the close box on that prompt answer
    // nothing. Only Yes or No ends it.
    void onlyYesOrNoAnswersTheSavePrompt()
    {
        QtUserDialogs real;
        CMainDlg dlg(real);
        QString yes, no;
        bool openAfterEsc = false, openAfterClose = false;
        QTimer::singleShot(0, &dlg, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            Settle();
            Colour(dlg, "RED", "1T");
            QVERIFY(!dlg.Design().UnsavedKinds().empty());
            // Runs inside the prompt's own loop.
            QTimer::singleShot(0, &dlg, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(box);
                QCOMPARE(box->text(), QStringLiteral("Рисунок был изменен! Сохранить?"));
                yes = Plain(box->button(QMessageBox::Yes)->text());
                no = Plain(box->button(QMessageBox::No)->text());
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
                Settle();
                openAfterEsc = box->isVisible();
                box->close();
                Settle();
                openAfterClose = box->isVisible();
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            });
            QTest::keyClick(dlg.TabCtrl(), Qt::Key_Escape);
        });
        dlg.Run();

        QVERIFY(openAfterEsc);
        QVERIFY(openAfterClose);
        QCOMPARE(yes, QStringLiteral("Да"));
        QCOMPARE(no, QStringLiteral("Нет"));
        QVERIFY(dlg.isHidden());
    }
};

QTEST_MAIN(ModalityTest)
#include "ModalityTest.moc"
