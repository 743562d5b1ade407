#include "MainWindowHarness.h"
#include "support/DesignFiles.h"

#include <QTemporaryDir>

using namespace harness;
using Kind = ScriptedDialogs::Kind;

class DesignDropTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { RestorePaletteDefaults(); }

    void onlyOneLocalFileIsTaken()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        // The accepted drag comes first, so that the refusals below cannot pass merely because
        // every drag is refused.
        QVERIFY(DragEnters(dlg, *Files({QUrl::fromLocalFile(QStringLiteral("/a/wing.txt"))})));
        QVERIFY(!DragEnters(dlg, *Files({QUrl::fromLocalFile(QStringLiteral("/a/one.txt")),
                                         QUrl::fromLocalFile(QStringLiteral("/a/two.txt"))})));
        QVERIFY(!DragEnters(dlg, *Files({QUrl(QStringLiteral("https://example.invalid/wing.txt"))})));
        QVERIFY(!DragEnters(dlg, *Files({})));
    }

    void aDroppedDesignOpensAfterTheSavePrompt_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer"); // 0 No, 1 Yes and saved, 2 Yes and the save cancelled
        QTest::addColumn<bool>("opened");
        QTest::newRow("unchanged: no prompt") << false << 0 << true;
        QTest::newRow("changed, No") << true << 0 << true;
        QTest::newRow("changed, Yes and saved") << true << 1 << true;
        QTest::newRow("changed, Yes and the save cancelled: kept") << true << 2 << false;
    }
    void aDroppedDesignOpensAfterTheSavePrompt()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const QString design = dir.filePath(QStringLiteral("quill.txt"));
        const QString saved = dir.filePath(QStringLiteral("before.txt"));
        QVERIFY(WriteAll(design, kQuillwingFile));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        if (changed)
            Colour(dlg, "NBL", "1T");
        if (changed) {
            dialogs.yesNo.push_back(answer != 0);
            if (answer != 0)
                dialogs.saveFiles.push_back(answer == 1 ? saved : QString());
        }

        Drop(dlg, design);

        QVERIFY(dialogs.AllAnswersUsed());
        QCOMPARE(dialogs.unscripted, 0);
        QCOMPARE(dialogs.Count(Kind::YesNo), changed ? 1 : 0);
        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QCOMPARE(QFileInfo::exists(saved), answer == 1);
        QCOMPARE(dlg.windowTitle(), opened ? QStringLiteral("Tovrila - quill") : QStringLiteral("Tovrila*"));
        QCOMPARE(dlg.CurrentKind(), opened ? kNineCell : kSevenCell);
        // The seven-cell colours stay unsaved unless they were saved; saved, their file no longer holds
        // the order details the drop brought.
        QCOMPARE(dlg.Design().UnsavedKinds(),
                 changed ? std::vector<CanopyKind>{kSevenCell} : std::vector<CanopyKind>{});
        QCOMPARE(QByteArray::fromStdString(dlg.Design().Details().name),
                 opened ? QByteArray("Quillwing") : QByteArray());
        QCOMPARE(PanelColour(dlg, kNineCell, "4T"), opened ? PictureColour("RED") : kWhite);
        // What the drop opened is shown, from an erased drawing area.
        Settle();
        QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kNineCell, "4T")), opened ? PictureColour("RED") : kWhite);
        if (!opened)
            QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kSevenCell, "1T")), PictureColour("NBL"));
    }

    void aDroppedFileThatIsNoDesignShowsTheErrorBoxAndKeepsTheDesign()
    {
        QTemporaryDir dir;
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(WriteAll(notes, "Packing list\r\nrisers\r\n"));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "2T");
        // The coloured panel makes the window ask first. No lets the drop go on to the read that
        // fails.
        dialogs.yesNo.push_back(false);

        Drop(dlg, notes);

        QCOMPARE(dialogs.Count(Kind::Message), 1);
        QCOMPARE(dialogs.asked.back().text, QStringLiteral("Ошибка"));
        QCOMPARE(dialogs.asked.back().caption, QStringLiteral("Не удается открыть файл!"));
        // No to saving does not by itself throw the work away: as the file could not be read, the
        // panel and the title's star stay.
        QCOMPARE(PanelColour(dlg, kSevenCell, "2T"), PictureColour("RED"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila*"));
    }
};

QTEST_MAIN(DesignDropTest)
#include "DesignDropTest.moc"
