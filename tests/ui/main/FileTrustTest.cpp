#include "MainWindowHarness.h"
#include "disk/DesignDisk.h"
#include "support/DesignFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>

using namespace harness;
using Kind = ScriptedDialogs::Kind;

namespace {

// The texts are spelled out here instead of being taken from the program, so a change of wording
// there shows up as a failing test.
const QString kPrompt = QStringLiteral("Рисунок был изменен! Сохранить?");
const QString kErrorText = QStringLiteral("Ошибка");
// The same caption and text are expected for failures of Save, Open, Print and export alike; only
// the detail tells the file and the reason.
const QString kErrorCaption = QStringLiteral("Не удается открыть файл!");

QStringList Entries(const QString &folder)
{
    // Without QDir::Hidden a leftover file whose name starts with a dot would be missed, and the
    // check for stray drafts would pass wrongly.
    QStringList names = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    names.sort();
    return names;
}

// The preview's Print button, as the user sees it in the preview's tool bar.
QAction *PreviewPrintButton(QDialog &preview)
{
    // Translated through the same context as Qt's own dialog, so the text matches whether or not a
    // translation is installed; without one, translate returns "Print" itself.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : preview.findChildren<QAction *>())
        if (action->text() == print)
            return action;
    // The caller turns null into found == false and fails only after the preview has been closed.
    return nullptr;
}

// Answers a print dialog of Qt's own, which the window never shows, by cancelling it, and notes it.
class QtPrintDialogWatch
{
public:
    // A modal print dialog would block the test inside its own event loop. The timer still fires
    // in that loop, so the dialog is closed and the test fails on `seen` instead of hanging. The
    // lambda holds `this`, which is sound because the timer is a member and dies with the watch.
    QtPrintDialogWatch()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QPrintDialog *>(w); dialog && dialog->isVisible()) {
                    seen = true;
                    dialog->reject();
                }
        });
        poll.start(20);
    }
    // Once set it stays set, so a dialog that came and went is still reported.
    bool seen = false;

private:
    QTimer poll;
};

} // namespace

// What makes the window's files trustworthy: Open asks about unsaved work first, the caption says when
// the shown canopy holds unsaved work, an error box names the file it is about, and the preview prints as
// Print does.
class FileTrustTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row too, so a row starts from the default palette
    // whatever ran before it.
    void init() { RestorePaletteDefaults(); }

    // Open ----------------------------------------------------------------------------------------

    void openAsksAboutUnsavedWorkFirst_data()
    {
        QTest::addColumn<QString>("changed"); // the kinds coloured before Open: "", "7", "79"
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("saves"); // the Save dialog's answers: a name, "" when cancelled
        // What the user is asked, in order: Y the save prompt, S the Save dialog, M the error box, O the
        // Open dialog.
        QTest::addColumn<QString>("asked");
        QTest::newRow("unchanged") << "" << QList<bool>{} << QStringList{} << "O";
        QTest::newRow("changed, No") << "7" << QList<bool>{false} << QStringList{} << "YO";
        QTest::newRow("changed, Yes, saved")
            << "7" << QList<bool>{true} << QStringList{"before.txt"} << "YSO";
        QTest::newRow("changed, Yes, save cancelled") << "7" << QList<bool>{true} << QStringList{""} << "YS";
        QTest::newRow("changed, Yes, save failed")
            << "7" << QList<bool>{true} << QStringList{"missing/before.txt"} << "YSM";
        QTest::newRow("both kinds changed, No and No")
            << "79" << QList<bool>{false, false} << QStringList{} << "YYO";
        QTest::newRow("both kinds changed, saved, then cancelled")
            << "79" << QList<bool>{true, true} << QStringList{"seven.txt", ""} << "YSYS";
    }
    void openAsksAboutUnsavedWorkFirst()
    {
        QFETCH(QString, changed);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, saves);
        QFETCH(QString, asked);
        const bool asksForFile = asked.endsWith(QLatin1Char('O'));
        const bool failed = asked.contains(QLatin1Char('M'));
        QTemporaryDir dir;
        const QString quill = dir.filePath(QStringLiteral("quill.txt"));
        QVERIFY(WriteAll(quill, kQuillwingFile));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        if (changed.contains(QLatin1Char('9'))) {
            ClickTab(dlg, kNineCell);
            Colour(dlg, "GOL", "1T");
        }
        if (changed.contains(QLatin1Char('7'))) {
            ClickTab(dlg, kSevenCell);
            Colour(dlg, "RED", "2T");
        }
        // The bytes each prompted kind would save, in the order of the prompts: the shown kind first.
        QList<QByteArray> shown;
        for (const CanopyKind kind : dlg.Design().UnsavedKinds())
            shown << QByteArray::fromStdString(
                EncodeDesignFile(kind, dlg.Design().Details(), dlg.Design().Canopies()));
        const QByteArray before = Encoded(dlg);
        for (const bool answer : answers)
            dialogs.yesNo.push_back(answer);
        for (const QString &save : saves)
            dialogs.saveFiles.push_back(save.isEmpty() ? QString() : dir.filePath(save));
        if (asksForFile)
            dialogs.openFiles.push_back(quill);

        MenuItem(dlg, kCmdOpen)->trigger();
        Settle();

        QCOMPARE(dialogs.unscripted, 0);
        QVERIFY(dialogs.AllAnswersUsed());
        // The prompts come first, one for each kind holding unsaved work, and the file is asked for last.
        QString sequence;
        for (const ScriptedDialogs::Prompt &prompt : dialogs.asked) {
            sequence += prompt.kind == Kind::YesNo      ? QLatin1Char('Y')
                        : prompt.kind == Kind::SaveFile ? QLatin1Char('S')
                        : prompt.kind == Kind::Message  ? QLatin1Char('M')
                        : prompt.kind == Kind::OpenFile ? QLatin1Char('O')
                                                        : QLatin1Char('?');
            if (prompt.kind == Kind::YesNo)
                QCOMPARE(prompt.text, kPrompt);
        }
        QCOMPARE(sequence, asked);
        for (qsizetype i = 0; i < saves.size(); ++i)
            if (!saves[i].isEmpty())
                QCOMPARE(ReadAll(dir.filePath(saves[i])), failed ? QByteArray() : shown[i]);
        if (asksForFile) {
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila - quill"));
            QCOMPARE(QByteArray::fromStdString(dlg.Design().Details().name), QByteArray("Quillwing"));
            QCOMPARE(PanelColour(dlg, kNineCell, "4T"), PictureColour("RED"));
        } else {
            // The Open is cancelled: the work it would have replaced is all there, still unsaved.
            QVERIFY(!dlg.Design().UnsavedKinds().empty());
            QVERIFY(dlg.windowTitle().endsWith(QLatin1Char('*')));
            ClickTab(dlg, kSevenCell);
            QCOMPARE(Encoded(dlg), before);
            QVERIFY(dlg.Design().Details().name.empty());
        }
    }

    // The caption -------------------------------------------------------------------------------

    // Each step is an action and the caption after it.
    void theCaptionMarksUnsavedWorkOfTheShownKind_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("a fill, then undone")
            << QStringList{"fill RED 1T", "undo", "redo"} << QStringList{"Tovrila*", "Tovrila", "Tovrila*"};
        QTest::newRow("saved, changed, undone back to saved")
            << QStringList{"fill RED 1T", "save d1", "fill GOL 2T", "undo", "redo", "save d1"}
            << QStringList{"Tovrila*",     "Tovrila - d1",  "Tovrila - d1*",
                           "Tovrila - d1", "Tovrila - d1*", "Tovrila - d1"};
        QTest::newRow("a fill and its colour taken back by hand")
            << QStringList{"fill RED 1T", "save d1", "fill GOL 1T", "fill RED 1T"}
            << QStringList{"Tovrila*", "Tovrila - d1", "Tovrila - d1*", "Tovrila - d1"};
        QTest::newRow("the order details")
            << QStringList{"options Arcwing", "undo"} << QStringList{"Tovrila*", "Tovrila"};
        QTest::newRow("the other tab holds nothing unsaved")
            << QStringList{"fill RED 1T", "tab 9", "fill GOL SL", "tab 7", "save d1", "tab 9"}
            << QStringList{"Tovrila*", "Tovrila", "Tovrila*", "Tovrila*", "Tovrila - d1", "Tovrila*"};
        QTest::newRow("an opened design, changed")
            << QStringList{"open quill", "fill NBL 1T", "clear", "undo", "undo"}
            << QStringList{"Tovrila - quill", "Tovrila - quill*", "Tovrila - quill*", "Tovrila - quill*",
                           "Tovrila - quill"};
        QTest::newRow("Clear of a saved design") << QStringList{"fill RED 1T", "save d1", "clear"}
                                                 << QStringList{"Tovrila*", "Tovrila - d1", "Tovrila - d1*"};
    }
    void theCaptionMarksUnsavedWorkOfTheShownKind()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, captions);
        QTemporaryDir dir;
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("quill.txt")), kQuillwingFile));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila"));
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QStringList words = steps[i].split(QLatin1Char(' '));
            const QString &what = words[0];
            if (what == u"fill") {
                Colour(dlg, words[1].toLatin1().constData(), words[2].toLatin1().constData());
            } else if (what == u"undo") {
                MenuItem(dlg, kCmdUndo)->trigger();
            } else if (what == u"redo") {
                MenuItem(dlg, kCmdRedo)->trigger();
            } else if (what == u"save") {
                dialogs.saveFiles.push_back(dir.filePath(words[1] + QStringLiteral(".txt")));
                MenuItem(dlg, kCmdSave)->trigger();
            } else if (what == u"open") {
                dialogs.openFiles.push_back(dir.filePath(words[1] + QStringLiteral(".txt")));
                MenuItem(dlg, kCmdOpen)->trigger();
            } else if (what == u"tab") {
                ClickTab(dlg, words[1] == u"9" ? kNineCell : kSevenCell);
            } else if (what == u"clear") {
                ClickButton(dlg, kIdClear);
            } else if (what == u"options") {
                // The name typed into the order details dialog, which is then closed with OK.
                dialogs.runs.push_back([name = words[1]](QDialog &dialog) {
                    dialog.findChild<QLineEdit *>(QStringLiteral("1022"))->setText(name);
                    dialog.findChild<QPushButton *>(QStringLiteral("1"))->click();
                    return dialog.result();
                });
                ClickButton(dlg, kIdOptions);
            }
            Settle();
            QCOMPARE(dlg.windowTitle(), captions[i]);
        }
        QCOMPARE(dialogs.unscripted, 0);
    }

    // The error box -----------------------------------------------------------------------------

    void theErrorBoxNamesTheFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file"); // in the test's folder
        QTest::addColumn<QString>("detail");
        // Only the last part of the path is expected in the detail. The colon inside this name
        // checks that the name is kept whole even though a colon also separates it from the
        // reason.
        QTest::newRow("Save into a missing folder") << "save"
                                                    << "нет/Купол: семь.txt"
                                                    << "Купол: семь.txt: Нет такого файла или папки.";
        QTest::newRow("Open of a missing file") << "open"
                                                << "gone.design"
                                                << "gone.design: Нет такого файла или папки.";
        QTest::newRow("Open of a folder") << "open"
                                          << "folder.txt"
                                          << "folder.txt: Это папка, а не файл.";
        QTest::newRow("Open of what is no design") << "open"
                                                   << "notes.txt"
                                                   << "notes.txt: Это не файл рисунка купола.";
        QTest::newRow("Print to a missing folder") << "print"
                                                   << "нет/form.pdf"
                                                   << "form.pdf: Нет такого файла или папки.";
        QTest::newRow("Export into a missing folder") << "export"
                                                      << "нет/wing.png"
                                                      << "wing.png: Нет такого файла или папки.";
    }
    void theErrorBoxNamesTheFile()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        // The folder bears a .txt name, so the ending alone cannot tell it from a file; the
        // message must come from looking at the disk.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("notes.txt")), "Packing list\r\n"));
        const QString path = dir.filePath(file);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        if (command == u"save") {
            dialogs.saveFiles.push_back(path);
            dlg.OnFileSave();
        } else if (command == u"open") {
            dialogs.openFiles.push_back(path);
            dlg.OnFileOpen();
        } else if (command == u"print") {
            dialogs.printers.push_back(true);
            dialogs.printToFile = path;
            dlg.OnFilePrint();
        } else {
            dialogs.pictureFiles.push_back(path);
            dlg.OnExportPicture();
        }
        // Exactly one box, and as the last entry in `asked` it was also the last thing the user
        // saw.
        QCOMPARE(dialogs.Count(Kind::Message), 1);
        QCOMPARE(dialogs.asked.back().text, kErrorText);
        QCOMPARE(dialogs.asked.back().caption, kErrorCaption);
        QCOMPARE(dialogs.asked.back().detail, detail);
    }

    // The preview's Print button --------------------------------------------------------------

    void thePreviewPrintsAsPrintDoes_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("printed to a file") << true << false;
        QTest::newRow("print dialog cancelled") << false << false;
        QTest::newRow("a disk that cannot take the form") << true << true;
    }
    void thePreviewPrintsAsPrintDoes()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, fullDisk);
        QTemporaryDir dir;
        const QString form = dir.filePath(QStringLiteral("order form.pdf"));
        // Old content at the target lets the test tell a replaced form from one left alone.
        QVERIFY(WriteAll(form, "old form"));
        DiskCalls calls;
        // Stands in for the write call and fails as POSIX write does on a full disk: -1 with errno
        // set to ENOSPC. The other calls keep their defaults, so only the writing of data fails.
        if (fullDisk)
            calls.write = [](int, const void *, std::size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            };
        // Declared before the window that uses it, so it is destroyed after the window.
        DesignDisk disk(calls);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        dlg.SetDisk(disk);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        dialogs.printers.push_back(confirmed);
        dialogs.printToFile = form;
        bool found = false;
        // Neither QDialog::Rejected (0) nor Accepted (1), so a preview that never ran cannot pass
        // for either.
        int result = -1;
        // Capturing by reference works because the callback runs inside OnFilePrintPreview, while
        // these locals are still alive.
        dialogs.runs.push_back([&](QDialog &preview) {
            QAction *print = PreviewPrintButton(preview);
            found = print != nullptr;
            if (print)
                print->trigger();
            // Read before the reject below, so that it records what the Print button did and not
            // how the test closed the preview.
            result = preview.result();
            if (preview.result() != QDialog::Accepted)
                preview.reject();
            return preview.result();
        });
        QtPrintDialogWatch watch;

        dlg.OnFilePrintPreview();

        QVERIFY(found);
        QVERIFY(!watch.seen);
        // The window's own print dialog was asked for once, while the watch confirms that Qt's
        // never appeared.
        QCOMPARE(dialogs.Count(Kind::Printer), 1);
        QCOMPARE(dialogs.unscripted, 0);
        const bool printed = confirmed && !fullDisk;
        // Printed, the preview closes as after Qt's own printing; otherwise it stays for another try.
        QCOMPARE(result, printed ? int(QDialog::Accepted) : 0);
        const QByteArray bytes = ReadAll(form);
        if (printed) {
            QVERIFY(bytes.startsWith("%PDF-"));
            // Trimmed because a line end may follow the closing marker. Checking both ends catches
            // a form that was cut short.
            QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        } else {
            QCOMPARE(bytes, QByteArray("old form"));
        }
        QCOMPARE(dialogs.Count(Kind::Message), fullDisk ? 1 : 0);
        if (fullDisk)
            QCOMPARE(dialogs.asked.back().detail,
                     QStringLiteral("order form.pdf: На диске нет свободного места."));
        // The form replaced the old file whole, or left it, and no draft stays beside it.
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("order form.pdf")});
    }
};

// Creates the QApplication that the widgets need before running the tests. The moc output is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(FileTrustTest)
#include "FileTrustTest.moc"
