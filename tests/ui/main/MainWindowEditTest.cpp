#include "MainWindowHarness.h"
#include "designfile/DesignFile.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolTip>

using namespace harness;

namespace {

int PanelsOnScreen(CMainDlg &dlg, CanopyKind kind, COLORREF colour)
{
    int count = 0;
    const CCanopyView &view = *dlg.Design().Canopies().View(kind);
    for (int row = 0; row < view.PanelCount(); ++row)
        count += ShownAt(dlg, SeedPoint(view, row)) == colour ? 1 : 0;
    return count;
}

// Goes through the keyboard shortcut rather than the menu action, so the window has to be active
// first; Qt does not deliver shortcuts to an inactive window.
void Undo(CMainDlg &dlg)
{
    QTest::keySequence(&dlg, QKeySequence(QKeySequence::Undo));
    Settle();
}
void Redo(CMainDlg &dlg)
{
    // The Ctrl+Shift+Z of every desktop, whatever the platform puts first.
    QTest::keySequence(&dlg, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    Settle();
}

// The order details dialog answered OK after the name was typed.
std::function<int(QDialog &)> AcceptName(const QString &name)
{
    // The name is captured by value because the function runs later, when the dialog opens.
    // Clicking OK sets the result that is then returned; if no button carries that text, the
    // dialog keeps its initial result, which is Rejected.
    return [name](QDialog &dialog) {
        dialog.findChildren<QLineEdit *>().first()->setText(name);
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("OK"))
                button->click();
        return dialog.result();
    };
}

} // namespace

class MainWindowEditTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so the defaults are captured
    // before the first window of the run exists.
    void init() { RestorePaletteDefaults(); }

    void editMenuStandsBetweenFileAndHelp()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        const QList<QAction *> menus = dlg.Menu()->actions();
        QCOMPARE(VisibleText(menus[1]), QStringLiteral("Правка"));
        QStringList entries;
        for (const QAction *a : menus[1]->menu()->actions())
            entries << (a->isSeparator()
                            ? QStringLiteral("-")
                            : VisibleText(a) + QLatin1Char(' ') + QString::number(a->data().toInt()));
        QCOMPARE(entries,
                 (QStringList{"Отменить 57643", "Повторить 57644", "-", "Зеркальная раскраска 32802"}));
        // The platform's keys first, then the usual ones it did not name (the shortcut tests run them).
        const QList<QKeySequence> undoKeys = MenuItem(dlg, kCmdUndo)->shortcuts();
        const QList<QKeySequence> redoKeys = MenuItem(dlg, kCmdRedo)->shortcuts();
        QCOMPARE(undoKeys.mid(0, QKeySequence::keyBindings(QKeySequence::Undo).size()),
                 QKeySequence::keyBindings(QKeySequence::Undo));
        QCOMPARE(redoKeys.mid(0, QKeySequence::keyBindings(QKeySequence::Redo).size()),
                 QKeySequence::keyBindings(QKeySequence::Redo));
        QVERIFY(undoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
        QVERIFY(redoKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
        QVERIFY(redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
        QVERIFY(!MenuItem(dlg, kCmdUndo)->isEnabled());
        QVERIFY(!MenuItem(dlg, kCmdRedo)->isEnabled());
        QVERIFY(MenuItem(dlg, kCmdMirror)->isCheckable());
        QVERIFY(!MenuItem(dlg, kCmdMirror)->isChecked());
        QVERIFY(!dlg.Design().Mirror());
    }

    void undoAndRedoTakeBackExactlyWhatTheClicksDid()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        ClickMatchRibs(dlg);
        QList<QByteArray> files{Encoded(dlg)};
        QList<QImage> pictures{DrawingArea(dlg)};
        const struct {
            const char *code, *panel;
        } clicks[] = {{"RED", "1T"}, {"GOL", "2B"}, {"NBL", "SL"}};
        for (const auto &c : clicks) {
            Colour(dlg, c.code, c.panel);
            files << Encoded(dlg);
            pictures << DrawingArea(dlg);
        }
        QVERIFY(MenuItem(dlg, kCmdUndo)->isEnabled());
        QVERIFY(!MenuItem(dlg, kCmdRedo)->isEnabled());

        for (int step = 3; step > 0; --step) {
            Undo(dlg);
            QCOMPARE(Encoded(dlg), files[step - 1]);
            QCOMPARE(DrawingArea(dlg), pictures[step - 1]);
            // Back at the start there is nothing to save.
            QCOMPARE(!dlg.Design().UnsavedKinds().empty(), step > 1);
        }
        QVERIFY(!MenuItem(dlg, kCmdUndo)->isEnabled());
        QVERIFY(MenuItem(dlg, kCmdRedo)->isEnabled());
        for (int step = 1; step <= 3; ++step) {
            Redo(dlg);
            QCOMPARE(Encoded(dlg), files[step]);
            QCOMPARE(DrawingArea(dlg), pictures[step]);
        }
        QVERIFY(!MenuItem(dlg, kCmdRedo)->isEnabled());

        // A new click after an undo drops what could have been redone.
        Undo(dlg);
        Colour(dlg, "KGR", "3T");
        QVERIFY(!MenuItem(dlg, kCmdRedo)->isEnabled());
        Undo(dlg);
        QCOMPARE(Encoded(dlg), files[2]);
    }

    void oneHistoryForBothTabs()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        ClickTab(dlg, kNineCell);
        QVERIFY(MenuItem(dlg, kCmdUndo)->isEnabled());
        Colour(dlg, "GOL", "9T");
        Colour(dlg, "GOL", "8B");
        ClickTab(dlg, kSevenCell);
        // The last step was made on the nine-cell tab: it is undone there, before the user's eyes.
        MenuItem(dlg, kCmdUndo)->trigger();
        Settle();
        QCOMPARE(dlg.CurrentKind(), kNineCell);
        QCOMPARE(PanelColour(dlg, kNineCell, "8B"), kWhite);
        QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kNineCell, "8B")), kWhite);
        QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kNineCell, "9T")), PictureColour("GOL"));
        QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), PictureColour("RED"));
        MenuItem(dlg, kCmdUndo)->trigger();
        MenuItem(dlg, kCmdUndo)->trigger();
        Settle();
        QCOMPARE(dlg.CurrentKind(), kSevenCell);
        QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kSevenCell, "1T")), kWhite);
        QVERIFY(!MenuItem(dlg, kCmdUndo)->isEnabled());
        QVERIFY(MenuItem(dlg, kCmdRedo)->isEnabled());
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        MenuItem(dlg, kCmdRedo)->trigger();
        MenuItem(dlg, kCmdRedo)->trigger();
        Settle();
        QCOMPARE(dlg.CurrentKind(), kNineCell);
        QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kNineCell, "9T")), PictureColour("GOL"));
    }

    void clearOpenAndOptionsAreStepsToo_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("Clear") << 0;
        QTest::newRow("Open of the shown kind") << 1;
        QTest::newRow("Open of the other kind") << 2;
        QTest::newRow("Options OK") << 3;
    }
    void clearOpenAndOptionsAreStepsToo()
    {
        QFETCH(int, action);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("design.txt"));
        QVERIFY(WriteAll(
            path, action == 2
                      ? "9-cell canopy\r\nName: Merlin\r\nSize: 210\r\nLinks: \r\nLines: \r\nComment: 0\r\n"
                        "\r\n1T: RED\r\n"
                      : "7-cell canopy\r\nName: Kestrel\r\nSize: 150\r\nLinks: \r\nLines: \r\nComment: 0\r\n"
                        "\r\n2T: ORN\r\nSL: BLK\r\n"));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        ClickMatchRibs(dlg);
        Colour(dlg, "RED", "1B");
        Colour(dlg, "LEM", "4T");
        const QByteArray file0 = Encoded(dlg);
        const QImage picture0 = DrawingArea(dlg);
        const CanopyKind kind = action == 2 ? kNineCell : kSevenCell;

        switch (action) {
        case 0:
            ClickButton(dlg, 1005);
            break;
        case 1:
        case 2:
            dialogs.openFiles.push_back(path);
            dlg.OnFileOpen();
            break;
        case 3:
            dialogs.runs.push_back(AcceptName(QStringLiteral("Kite")));
            ClickButton(dlg, 1019);
            break;
        }
        Settle();
        QCOMPARE(dlg.CurrentKind(), kind);
        const QByteArray file1 = Encoded(dlg);
        const QImage picture1 = DrawingArea(dlg);
        QVERIFY(file1 != file0 || kind != kSevenCell);

        MenuItem(dlg, kCmdUndo)->trigger();
        Settle();
        QCOMPARE(dlg.CurrentKind(), kind);
        if (kind == kSevenCell) {
            QCOMPARE(Encoded(dlg), file0);
            QCOMPARE(DrawingArea(dlg), picture0);
        } else {
            // The nine-cell canopy is white again, as it was before the file was opened.
            QCOMPARE(PanelsOnScreen(dlg, kNineCell, kWhite), 40);
            QCOMPARE(dlg.Design().Details().name, std::string());
        }
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        MenuItem(dlg, kCmdRedo)->trigger();
        Settle();
        QCOMPARE(Encoded(dlg), file1);
        QCOMPARE(DrawingArea(dlg), picture1);
    }

    // The items name the step they would apply, as the user made it; the mnemonic stays the command's.
    void undoAndRedoNameTheirStep_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("redo");
        QTest::newRow("a fill") << 0 << "Отменить заливку 3T"
                                << "Повторить заливку 3T";
        QTest::newRow("a fill of a rib, named without its padding") << 1 << "Отменить заливку 7R"
                                                                    << "Повторить заливку 7R";
        QTest::newRow("a fill with the ribs rule names the panel clicked") << 2 << "Отменить заливку 2B"
                                                                           << "Повторить заливку 2B";
        QTest::newRow("Clear") << 3 << "Отменить «Очистить»"
                               << "Повторить «Очистить»";
        QTest::newRow("Open") << 4 << "Отменить открытие d1"
                              << "Повторить открытие d1";
        QTest::newRow("Open of a name with an ampersand and dots") << 5 << "Отменить открытие R&D.v2"
                                                                   << "Повторить открытие R&D.v2";
        QTest::newRow("Options") << 6 << "Отменить «Опции»"
                                 << "Повторить «Опции»";
    }
    void undoAndRedoNameTheirStep()
    {
        QFETCH(int, action);
        QFETCH(QString, undo);
        QFETCH(QString, redo);
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        // An earlier step, so Undo stays named after the one taken back.
        Colour(dlg, "NBL", "5T");
        switch (action) {
        case 0:
            Colour(dlg, "RED", "3T");
            break;
        case 1:
            Colour(dlg, "RED", " 7R");
            break;
        case 2:
            ClickMatchRibs(dlg);
            Colour(dlg, "RED", "2B");
            break;
        case 3:
            ClickButton(dlg, 1005);
            break;
        case 4:
        case 5: {
            const QString path =
                dir.filePath(action == 4 ? QStringLiteral("d1.txt") : QStringLiteral("R&D.v2.txt"));
            QVERIFY(WriteAll(path, "7-cell canopy\r\nName: Kestrel\r\nSize: 150\r\nLinks: \r\nLines: \r\n"
                                   "Comment: 0\r\n\r\n2T: ORN\r\n"));
            QVERIFY(dlg.OpenDesign(path).isEmpty());
            break;
        }
        case 6:
            dialogs.runs.push_back(AcceptName(QStringLiteral("Kite")));
            ClickButton(dlg, 1019);
            break;
        }
        Settle();
        QAction *undoItem = MenuItem(dlg, kCmdUndo);
        QAction *redoItem = MenuItem(dlg, kCmdRedo);
        QCOMPARE(VisibleText(undoItem), undo);
        QCOMPARE(VisibleText(redoItem), QStringLiteral("Повторить"));
        QVERIFY(undoItem->text().startsWith(QStringLiteral("&Отменить")));
        undoItem->trigger();
        Settle();
        QCOMPARE(VisibleText(undoItem), QStringLiteral("Отменить заливку 5T"));
        QCOMPARE(VisibleText(redoItem), redo);
        QVERIFY(redoItem->text().startsWith(QStringLiteral("&Повторить")));
        undoItem->trigger();
        Settle();
        QCOMPARE(VisibleText(undoItem), QStringLiteral("Отменить"));
        QVERIFY(!undoItem->isEnabled());
        QCOMPARE(VisibleText(redoItem), QStringLiteral("Повторить заливку 5T"));
        redoItem->trigger();
        redoItem->trigger();
        Settle();
        QCOMPARE(VisibleText(undoItem), undo);
        QCOMPARE(VisibleText(redoItem), QStringLiteral("Повторить"));
    }

    void mirrorColouringFillsTheOtherSideAndUndoesAsOneStep()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        MenuItem(dlg, kCmdMirror)->trigger();
        QVERIFY(dlg.Design().Mirror());
        Colour(dlg, "RED", "2T");
        Colour(dlg, "GOL", " 1R");
        QCOMPARE(PanelColour(dlg, kSevenCell, "3T"), PictureColour("RED"));
        QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kSevenCell, "3T")), PictureColour("RED"));
        QCOMPARE(PanelColour(dlg, kSevenCell, "15R"), PictureColour("GOL"));
        MenuItem(dlg, kCmdUndo)->trigger();
        QCOMPARE(PanelColour(dlg, kSevenCell, " 1R"), kWhite);
        QCOMPARE(PanelColour(dlg, kSevenCell, "15R"), kWhite);
        QCOMPARE(PanelColour(dlg, kSevenCell, "3T"), PictureColour("RED"));

        MenuItem(dlg, kCmdMirror)->trigger();
        QVERIFY(!dlg.Design().Mirror());
        Colour(dlg, "NBL", "4B");
        QCOMPARE(PanelColour(dlg, kSevenCell, "5B"), kWhite);
    }

    void theTooltipNamesEveryPanelAndSwatch()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        for (const CanopyKind kind : {kSevenCell, kNineCell}) {
            ClickTab(dlg, kind);
            const CCanopyView &view = *dlg.Design().Canopies().View(kind);
            for (int row = 0; row < view.PanelCount(); ++row) {
                const QString name = QString::fromLatin1(view.Panel(row).name);
                const QString text = dlg.ToolTipAt(SeedPoint(view, row));
                QVERIFY2(text.startsWith(name + QStringLiteral(" — ")), qPrintable(name + ": " + text));
                QVERIFY2(text.endsWith(QStringLiteral(": WHT, белый")), qPrintable(text));
            }
        }
        ClickTab(dlg, kSevenCell);
        Colour(dlg, "NBL", "3T");
        QCOMPARE(dlg.ToolTipAt(SeedPoint(dlg, kSevenCell, "3T")),
                 QStringLiteral("3T — верхняя панель, секция 3: NBL, темно синий"));
        for (const Swatch &s : kSwatches) {
            const int row = FindPaletteIndex(s.picture);
            QCOMPARE(dlg.ToolTipAt(QPoint(s.x, s.y)), QString::fromUtf8(FabricPalette[row].code) + ", " +
                                                          QString::fromUtf8(FabricPalette[row].russianName));
        }
        // Lines, the background and the legend say nothing.
        QCOMPARE(dlg.ToolTipAt(QPoint(20, 40)), QString());
        QCOMPARE(dlg.ToolTipAt(QPoint(40, 283)), QString());
        QCOMPARE(dlg.ToolTipAt(QPoint(400, 260)), QString());

        // The help event the platform sends on hovering shows the text.
        const QPoint at = SeedPoint(dlg, kSevenCell, "3T");
        QHelpEvent hover(QEvent::ToolTip, at, dlg.Client()->mapToGlobal(at));
        QCoreApplication::sendEvent(dlg.Client(), &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("3T — верхняя панель, секция 3: NBL, темно синий"));
        QToolTip::hideText();
    }

    void everyControlHasAnAccessibleName()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QList<QWidget *> controls{dlg.TabCtrl(), MatchRibsBox(dlg), dlg.Menu(), dlg.Client()};
        // These numbers are the buttons' object names, which is how the harness finds them.
        for (const int id : {1012, 1005, 1019, 1010, 1040})
            controls << Button(dlg, id);
        for (QWidget *w : controls)
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        QCOMPARE(Button(dlg, 1005)->accessibleName(), QStringLiteral("Очистить"));
        // Word stems are matched, so the description may use any grammatical ending.
        QVERIFY(dlg.Client()->accessibleDescription().contains(QStringLiteral("купол")));
        QVERIFY(dlg.Client()->accessibleDescription().contains(QStringLiteral("палитр")));
    }
};

// The test class is defined in a source file, so the generated moc code has to be included after
// it for the test slots to be found.
QTEST_MAIN(MainWindowEditTest)
#include "MainWindowEditTest.moc"
