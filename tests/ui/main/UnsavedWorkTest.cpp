#include "MainWindowHarness.h"
#include "ProgramRun.h"
#include "app/MainApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace harness;
using Kind = ScriptedDialogs::Kind;

namespace {

// Scripted answers that also note which tab the window showed when the save prompt came.
class PromptWatcher : public ScriptedDialogs
{
public:
    // One entry per prompt owned by the main window: the tab's text with the shown kind's number
    // joined on, so "7 секций   " and kind 0 give "7 секций   0". A tab and a canopy that disagree
    // would show up here.
    QStringList tabsAtPrompt;

    bool AskYesNo(QWidget *owner, const QString &text, const QString &caption) override
    {
        // The cast gives null for a null owner or another type of window; such a prompt is still
        // answered but leaves no entry.
        if (auto *dlg = qobject_cast<CMainDlg *>(owner))
            tabsAtPrompt << dlg->TabCtrl()->tabText(dlg->TabCtrl()->currentIndex()) +
                                QString::number(dlg->Design().ShownKind());
        return ScriptedDialogs::AskYesNo(owner, text, caption);
    }
};

void Keys(CMainDlg &dlg, QKeySequence::StandardKey key)
{
    // Qt picks the platform's own binding for the standard key, so the tests name no key codes.
    QTest::keySequence(&dlg, QKeySequence(key));
    Settle();
}

} // namespace

// What the user may lose, tried through the program's own run with its dialogs scripted: the prompt
// comes for each kind that holds unsaved work, on that kind's tab, and only then.
class UnsavedWorkTest : public QObject
{
    Q_OBJECT
public:
    explicit UnsavedWorkTest(CMainApp &app) : app(app) {}

private:
    // Runs the program with `script` once its window is up; the script ends the run, or the run is
    // ended by a close request once it returns. False when the window never showed.
    bool Run(PromptWatcher &dialogs, const std::function<void(CMainDlg &)> &script)
    {
        return RunProgram(app, dialogs, script, true);
    }

    // Borrowed from main, where it is declared before the test object and so outlives it.
    CMainApp &app;

private slots:
    // Qt Test calls this before each test slot. Sampled fabric colours are kept outside the design
    // object, so without it one run's colours would reach the next.
    void init() { RestorePaletteDefaults(); }

    void savingTheNineCellKindStillAsksAboutTheSevenCellColours()
    {
        QTemporaryDir dir;
        const QString both = dir.filePath(QStringLiteral("both.txt"));
        const QString seven = dir.filePath(QStringLiteral("seven.txt"));
        PromptWatcher dialogs;
        // Used in order: the first name goes to the Save on the nine-cell tab, the second to the
        // save that follows the "yes" on exit.
        dialogs.saveFiles = {both, seven};
        dialogs.yesNo = {true};
        QByteArray sevenShown;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            Colour(dlg, "RED", "1T");
            Colour(dlg, "RED", "1B");
            ClickTab(dlg, kNineCell);
            Colour(dlg, "GOL", "1T");
            Keys(dlg, QKeySequence::Save);
            ClickTab(dlg, kSevenCell);
            // Taken with the seven-cell tab shown and before the exit, to compare with the file
            // the exit writes.
            sevenShown = Encoded(dlg);
            MenuItem(dlg, kCmdExit)->trigger();
        }));
        QCOMPARE(dialogs.Count(Kind::YesNo), 1);
        // Index 1, because the file dialog of the earlier Save was asked first.
        QCOMPARE(dialogs.asked[1].text, QStringLiteral("Рисунок был изменен! Сохранить?"));
        QCOMPARE(dialogs.tabsAtPrompt, QStringList{QStringLiteral("7 секций   0")});
        QVERIFY(dialogs.AllAnswersUsed());
        QCOMPARE(dialogs.unscripted, 0);
        QVERIFY(ReadAll(both).startsWith("9-cell canopy\r\n"));
        QCOMPARE(ReadAll(seven), sevenShown);
        QVERIFY(sevenShown.contains("\r\n1T: RED\r\n"));
        QVERIFY(sevenShown.contains("\r\n1B: RED\r\n"));
    }

    // White on a white panel leaves the colours equal, so no step is kept and the kind never
    // counts as worked on.
    void aClickThatChangesNothingAsksNothing()
    {
        PromptWatcher dialogs;
        // Starts as true so that a script which stops early fails the check below.
        bool undoEnabled = true;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            Click(dlg, SwatchPoint("WHT"));
            Click(dlg, SeedPoint(dlg, kSevenCell, "1T"));
            undoEnabled = MenuItem(dlg, kCmdUndo)->isEnabled();
            MenuItem(dlg, kCmdExit)->trigger();
        }));
        QVERIFY(!undoEnabled);
        QCOMPARE(dialogs.Count(Kind::YesNo), 0);
        QCOMPARE(dialogs.unscripted, 0);
    }

    void theCaptionFollowsUndoOfAnOpen()
    {
        QTemporaryDir dir;
        const QString d1 = dir.filePath(QStringLiteral("d1.txt"));
        QVERIFY(WriteAll(d1, "7-cell canopy\r\nName: D1\r\nSize: 150\r\nLinks: \r\nLines: \r\nComment: 0\r\n"
                             "\r\n2T: GOL\r\n"));
        PromptWatcher dialogs;
        dialogs.openFiles = {d1};
        QStringList captions, paths;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            Keys(dlg, QKeySequence::Open);
            captions << dlg.windowTitle();
            paths << dlg.windowFilePath();
            Keys(dlg, QKeySequence::Undo);
            captions << dlg.windowTitle();
            paths << dlg.windowFilePath();
            QCOMPARE(dlg.Design().Details().name, std::string());
            QCOMPARE(PanelColour(dlg, kSevenCell, "2T"), kWhite);
            Keys(dlg, QKeySequence::Redo);
            captions << dlg.windowTitle();
            MenuItem(dlg, kCmdExit)->trigger();
        }));
        QCOMPARE(captions, (QStringList{QStringLiteral("Tovrila - d1"), QStringLiteral("Tovrila"),
                                        QStringLiteral("Tovrila - d1")}));
        QCOMPARE(paths, (QStringList{QFileInfo(d1).absoluteFilePath(), QString()}));
        QCOMPARE(dialogs.Count(Kind::YesNo), 0);
    }
};

int main(int argc, char **argv)
{
    CMainApp app(argc, argv);
    UnsavedWorkTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "UnsavedWorkTest.moc"
