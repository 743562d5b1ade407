#include "MainWindowHarness.h"
#include "app/ColorsFrame.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

using namespace harness;

namespace {

// Set in the run of this test under the theme that names no keys.
constexpr char kUnderEmptyTheme[] = "TOVRILA_TEST_EMPTY_KEYS_THEME";

QKeySequence Keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

} // namespace

// The keys the README promises, whatever the platform theme names: the whole table runs again under a
// theme that names no key at all for any command.
class MainWindowShortcutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Under the empty theme the platform really gives nothing, so the keys are the program's own.
        if (qEnvironmentVariableIsSet(kUnderEmptyTheme)) {
            QVERIFY(QKeySequence::keyBindings(QKeySequence::Open).isEmpty());
            QVERIFY(QKeySequence::keyBindings(QKeySequence::Undo).isEmpty());
        }
    }
    void init() { RestorePaletteDefaults(); }

    void theMenuShowsEachPromisedKey_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<QKeySequence>>("promised");
        QTest::newRow("Open") << 32773 << QList<QKeySequence>{Keys(Qt::CTRL | Qt::Key_O)};
        QTest::newRow("Save") << 57603 << QList<QKeySequence>{Keys(Qt::CTRL | Qt::Key_S)};
        QTest::newRow("Print") << 57607 << QList<QKeySequence>{Keys(Qt::CTRL | Qt::Key_P)};
        QTest::newRow("Exit") << 32774 << QList<QKeySequence>{Keys(Qt::CTRL | Qt::Key_Q)};
        QTest::newRow("Undo") << 57643 << QList<QKeySequence>{Keys(Qt::CTRL | Qt::Key_Z)};
        QTest::newRow("Redo") << 57644
                              << QList<QKeySequence>{Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                     Keys(Qt::CTRL | Qt::Key_Y)};
    }
    void theMenuShowsEachPromisedKey()
    {
        QFETCH(int, id);
        QFETCH(QList<QKeySequence>, promised);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QAction *item = MenuItem(dlg, id);
        // The menu shows the first key: one the README names, or the platform's own before them.
        QVERIFY(!item->shortcut().isEmpty());
        for (const QKeySequence &key : promised)
            QVERIFY2(item->shortcuts().contains(key), qPrintable(key.toString()));
        if (qEnvironmentVariableIsSet(kUnderEmptyTheme))
            QCOMPARE(item->shortcuts(), promised);
        QCOMPARE(item->shortcutContext(), Qt::ApplicationShortcut);
    }

    void thePromisedKeysWorkFromEveryWindow_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("does");
        QTest::addColumn<bool>("fromColourMap");
        const struct {
            const char *name;
            QKeyCombination key;
            const char *does;
        } keys[] = {
            {"Ctrl+O", Qt::CTRL | Qt::Key_O, "open"},
            {"Ctrl+S", Qt::CTRL | Qt::Key_S, "save"},
            {"Ctrl+P", Qt::CTRL | Qt::Key_P, "print"},
            {"Ctrl+Q", Qt::CTRL | Qt::Key_Q, "quit"},
            {"Ctrl+Z", Qt::CTRL | Qt::Key_Z, "undo"},
            {"Ctrl+Shift+Z", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, "redo"},
            {"Ctrl+Y", Qt::CTRL | Qt::Key_Y, "redo"},
            {"F10", QKeyCombination(Qt::Key_F10), "menu"},
        };
        for (const auto &k : keys)
            for (const bool colourMap : {false, true})
                QTest::addRow("%s from the %s", k.name, colourMap ? "colour map" : "window")
                    << Keys(k.key) << QString::fromLatin1(k.does) << colourMap;
    }
    void thePromisedKeysWorkFromEveryWindow()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, does);
        QFETCH(bool, fromColourMap);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        const COLORREF red = PanelColour(dlg, kSevenCell, "1T");
        QVERIFY(red != kWhite);
        if (does == u"redo") {
            MenuItem(dlg, kCmdUndo)->trigger();
            QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), kWhite);
        }
        QWidget *from = &dlg;
        if (fromColourMap) {
            dlg.ColorsFrame().ShowAtHome();
            from = &dlg.ColorsFrame();
        } else {
            dlg.activateWindow();
        }
        QVERIFY(QTest::qWaitForWindowActive(from));
        dialogs.yesNo.push_back(false);
        QTest::keySequence(from, key);
        Settle();

        if (does == u"open") {
            // Open asks about the unsaved work first.
            QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::YesNo), 1);
            QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::OpenFile), 1);
        } else if (does == u"save") {
            QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::SaveFile), 1);
        } else if (does == u"print") {
            QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::Printer), 1);
        } else if (does == u"quit") {
            QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::YesNo), 1);
            QVERIFY(!dlg.isVisible());
        } else if (does == u"undo") {
            QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), kWhite);
        } else if (does == u"redo") {
            QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), red);
        } else if (does == u"menu") {
            QMenu *file = dlg.Menu()->actions().constFirst()->menu();
            QTRY_COMPARE(QApplication::activePopupWidget(), file);
            file->close();
        }
        if (does != u"quit")
            QVERIFY(dlg.isVisible());
        // Nothing else was asked: a key reached one command, once.
        const int asked = int(dialogs.asked.size());
        QCOMPARE(asked, does == u"open" ? 2 : does == u"save" || does == u"print" || does == u"quit" ? 1 : 0);
        dlg.ColorsFrame().hide();
    }

    void noOtherItemHasAShortcut()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        // These are Clear, Options, Colours and About.
        for (const int id : {57600, 32781, 32780, 32776})
            QVERIFY2(MenuItem(dlg, id)->shortcut().isEmpty(), qPrintable(QString::number(id)));
    }

    // This test's own table once more, in a process whose platform theme names no keys.
    void theKeysHoldUnderAThemeWithoutKeys()
    {
        if (qEnvironmentVariableIsSet(kUnderEmptyTheme))
            QSKIP("this is that run");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("tovrila-empty-keys"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TOVRILA_TEST_PLUGINS));
        env.insert(QString::fromLatin1(kUnderEmptyTheme), QStringLiteral("1"));
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("theMenuShowsEachPromisedKey"),
                   QStringLiteral("thePromisedKeysWorkFromEveryWindow"),
                   QStringLiteral("noOtherItemHasAShortcut")});
        QVERIFY(run.waitForFinished(60000));
        const QByteArray told = run.readAll();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, told.constData());
        // Every row ran: none was skipped for want of the theme.
        QVERIFY2(told.contains("Totals: ") && !told.contains(" 0 passed"), told.constData());
    }
};

QTEST_MAIN(MainWindowShortcutTest)
#include "MainWindowShortcutTest.moc"
