#include "MainWindowHarness.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace harness;

class MainWindowShortcutTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { RestorePaletteDefaults(); }

    void theStandardShortcutsReachTheirCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("kind");
        QTest::newRow("Open") << 32773 << int(QKeySequence::Open) << int(ScriptedDialogs::Kind::OpenFile);
        QTest::newRow("Save") << 57603 << int(QKeySequence::Save) << int(ScriptedDialogs::Kind::SaveFile);
        QTest::newRow("Print") << 57607 << int(QKeySequence::Print) << int(ScriptedDialogs::Kind::Printer);
    }
    void theStandardShortcutsReachTheirCommands()
    {
        QFETCH(int, id);
        QFETCH(int, key);
        QFETCH(int, kind);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        const QKeySequence sequence(static_cast<QKeySequence::StandardKey>(key));
        QCOMPARE(MenuItem(dlg, id)->shortcut(), sequence);
        QTest::keySequence(&dlg, sequence);
        QCOMPARE(dialogs.Count(static_cast<ScriptedDialogs::Kind>(kind)), 1);
        QVERIFY(dlg.isVisible());
    }

    void quitGoesThroughTheSavePrompt()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        const QKeySequence quit(QKeySequence::Quit);
        QAction *exit = MenuItem(dlg, 32774);
        QCOMPARE(exit->shortcut(), quit);
        Colour(dlg, "RED", "1T");
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        dialogs.yesNo.push_back(false);
        // Desktops with the X11 key scheme quit with Ctrl+Q; a platform with the Windows scheme (the
        // offscreen one) has no quit key, and the item is chosen instead.
        if (quit.isEmpty())
            exit->trigger();
        else
            QTest::keySequence(&dlg, quit);
        QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::YesNo), 1);
        QVERIFY(!dlg.isVisible());
    }

    void noOtherItemHasAShortcut()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        for (const int id : {57600, 32781, 32780, 32776})
            QVERIFY2(MenuItem(dlg, id)->shortcut().isEmpty(), qPrintable(QString::number(id)));
    }
};

QTEST_MAIN(MainWindowShortcutTest)
#include "MainWindowShortcutTest.moc"
