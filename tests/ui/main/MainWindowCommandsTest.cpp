#include "MainWindowHarness.h"
#include "app/ColorsFrame.h"
#include "designfile/DesignFile.h"
#include "model/WindowColours.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

using namespace harness;
using Kind = ScriptedDialogs::Kind;

namespace {

// Expected wording of the question put before a changed design is dropped, compared letter for
// letter with the first dialog logged.
const QString kPrompt = QStringLiteral("Рисунок был изменен! Сохранить?");
const QString kPromptCaption = QStringLiteral("Предупреждение");
// The same text and caption are expected for a save that cannot write and for an open that cannot
// read a design.
const QString kErrorText = QStringLiteral("Ошибка");
const QString kErrorCaption = QStringLiteral("Не удается открыть файл!");

// A result no ending of the window gives, to tell a window that ended from one that stayed.
constexpr int kStillRunning = -7;

QList<COLORREF> TableColours(CMainDlg &dlg, CanopyKind kind)
{
    QList<COLORREF> colours;
    const CCanopyView &view = *dlg.Design().Canopies().View(kind);
    for (int row = 0; row < view.PanelCount(); ++row)
        colours << view.Panel(row).colour;
    return colours;
}

// A nine-cell design written by hand: two panels coloured, every other one white.
const QByteArray kNineCellFile = "9-cell canopy\r\n"
                                 "Name: Velmora\r\n"
                                 "Size: 170\r\n"
                                 "Links: Soft \r\n"
                                 "Lines: Dacron \r\n"
                                 "Comment: 4\r\n"
                                 "note\r\n"
                                 "\r\n"
                                 "  Top:\r\n"
                                 "1T: YEL\r\n"
                                 "\r\n"
                                 "  Slider:\r\n"
                                 "SL: RBL\r\n";

// The comment line carries a length: 0 here with an empty comment, 4 in the nine-cell text above
// with the four letters of "note". Panels the file does not name, such as 1T, are expected to be
// white after loading.
const QByteArray kSevenCellFile = "7-cell canopy\r\n"
                                  "Name: Quellin\r\n"
                                  "Size: 120\r\n"
                                  "Links: \r\n"
                                  "Lines: \r\n"
                                  "Comment: 0\r\n"
                                  "\r\n"
                                  "\r\n"
                                  "  Top:\r\n"
                                  "3T: ORN\r\n";

// Encodes a small picture in memory, giving binary content that is a valid file but no design. The
// buffer writes straight into bytes, so bytes has to be declared first and outlive it.
QByteArray PngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The ways a user asks the window to end.
enum class Ending {
    ExitCall,
    ExitButton,
    ExitMenu,
    CloseRequest,
    Escape,
    EnterOnTabs,
    EnterOnCheckBox,
    EnterOnExit
};

// Maps an Ending to real input where there is one: a click, a menu trigger, a close request or a
// key press. Only ExitCall bypasses the widgets and calls the handler itself, so the other cases
// also cover the wiring that leads to the same outcome.
void RequestEnd(CMainDlg &dlg, Ending ending)
{
    switch (ending) {
    case Ending::ExitCall:
        dlg.OnExit();
        break;
    case Ending::ExitButton:
        ClickButton(dlg, 1040);
        break;
    case Ending::ExitMenu:
        MenuItem(dlg, 32774)->trigger();
        break;
    case Ending::CloseRequest:
        dlg.close();
        break;
    case Ending::Escape:
        // The key goes to whichever child has the focus, as it would for a user, so it has to find
        // its way from there to the window.
        QTest::keyClick(dlg.focusWidget(), Qt::Key_Escape);
        break;
    case Ending::EnterOnTabs:
        // Focus is set before the key so that the window sees the state a user would have created
        // by tabbing there. Neither the tabs nor the check box is a push button, yet Enter on them
        // is expected to end the window.
        dlg.TabCtrl()->setFocus();
        QTest::keyClick(dlg.TabCtrl(), Qt::Key_Return);
        break;
    case Ending::EnterOnCheckBox:
        MatchRibsBox(dlg)->setFocus();
        // Qt tells the two Enter keys apart: Key_Return is the main one, Key_Enter with the keypad
        // modifier the one on the number pad. A handler that knows just one of them fails here or
        // in the neighbouring cases.
        QTest::keyClick(MatchRibsBox(dlg), Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Ending::EnterOnExit:
        Button(dlg, 1040)->setFocus();
        QTest::keyClick(Button(dlg, 1040), Qt::Key_Return);
        break;
    }
}

// None stands for an unmodified design, where no question may come at all. The three Yes values
// differ in what the save dialog that follows leads to: no path, a usable path, or a path that
// cannot be written.
enum class Answer { None, No, YesCancelled, YesSaved, YesUnwritable };

// What changes the modified flag, and what must not.
enum class Action {
    AcceptedFill,
    RefusedClick,
    ColourPick,
    TabSwitch,
    CheckBox,
    OptionsOk,
    OptionsCancelled,
    Clear,
    Save,
    SaveCancelled,
    SaveFailed,
    Open,
    OpenCancelled,
    OpenNotADesign,
    Colours,
    PrintCancelled,
};

} // namespace

// QTest stores test data in QVariant, so types used with addColumn and QFETCH need a metatype. The
// macro has to stand at global scope, which is why these lines come after the unnamed namespace is
// closed.
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Action)

class MainWindowCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RestorePaletteDefaults(); }
    // Runs before each test function and each data row. Without it, a test that opens a file would
    // leave sampled colours in the global palette, and saveDoesNotSampleThePalette would depend on
    // the order of the tests.
    void init() { RestorePaletteDefaults(); }

    // The save prompt ---------------------------------------------------------------------------

    void endingAsksToSaveOnlyAChangedDesign_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<Answer>("answer");
        const std::pair<const char *, Ending> endings[] = {
            {"OnExit", Ending::ExitCall},
            {"button 1040", Ending::ExitButton},
            {"menu 32774", Ending::ExitMenu},
            {"close", Ending::CloseRequest},
            {"Esc", Ending::Escape},
            {"Enter on the tabs", Ending::EnterOnTabs},
            {"keypad Enter on the check box", Ending::EnterOnCheckBox},
            {"Enter on the Exit button", Ending::EnterOnExit},
        };
        const std::pair<const char *, Answer> answers[] = {
            {"unmodified", Answer::None},
            {"No", Answer::No},
            {"Yes, save cancelled", Answer::YesCancelled},
            {"Yes, saved", Answer::YesSaved},
            {"Yes, file not writable", Answer::YesUnwritable},
        };
        for (const auto &[endingName, ending] : endings)
            for (const auto &[answerName, answer] : answers)
                QTest::addRow("%s, %s", endingName, answerName) << ending << answer;
    }
    void endingAsksToSaveOnlyAChangedDesign()
    {
        QFETCH(Ending, ending);
        QFETCH(Answer, answer);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("kept.txt"));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const bool modified = answer != Answer::None;
        if (modified)
            Colour(dlg, "RED", "1T");
        QCOMPARE(!dlg.Design().UnsavedKinds().empty(), modified);
        const QByteArray design = Encoded(dlg);
        switch (answer) {
        case Answer::None:
            break;
        case Answer::No:
            dialogs.yesNo.push_back(false);
            break;
        case Answer::YesCancelled:
            dialogs.yesNo.push_back(true);
            dialogs.saveFiles.push_back(QString());
            break;
        case Answer::YesSaved:
            dialogs.yesNo.push_back(true);
            dialogs.saveFiles.push_back(path);
            break;
        case Answer::YesUnwritable:
            dialogs.yesNo.push_back(true);
            dialogs.saveFiles.push_back(dir.filePath(QStringLiteral("missing/kept.txt")));
            break;
        }
        dialogs.asked.clear();
        dlg.setResult(kStillRunning);

        RequestEnd(dlg, ending);

        QCOMPARE(dialogs.unscripted, 0);
        QVERIFY(dialogs.AllAnswersUsed());
        if (modified) {
            QVERIFY(!dialogs.asked.empty());
            QCOMPARE(int(dialogs.asked[0].kind), int(Kind::YesNo));
            QCOMPARE(dialogs.asked[0].text, kPrompt);
            QCOMPARE(dialogs.asked[0].caption, kPromptCaption);
        }
        QCOMPARE(dialogs.Count(Kind::YesNo), modified ? 1 : 0);
        QCOMPARE(dialogs.Count(Kind::Message), answer == Answer::YesUnwritable ? 1 : 0);
        QCOMPARE(QFileInfo::exists(path), answer == Answer::YesSaved);
        const bool ends = answer == Answer::None || answer == Answer::No || answer == Answer::YesSaved;
        QCOMPARE(dlg.isVisible(), !ends);
        QCOMPARE(dlg.result(), ends ? int(QDialog::Rejected) : kStillRunning);
        if (answer == Answer::YesSaved) {
            QCOMPARE(ReadAll(path), design);
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila - kept"));
        }
        if (!ends) {
            // The design is kept as it was, still marked as changed, and the caption says so.
            QVERIFY(!dlg.Design().UnsavedKinds().empty());
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila*"));
            QCOMPARE(Encoded(dlg), design);
            QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), PictureColour("RED"));
        }
    }

    // A refused ending must not leave the window stuck. The first close takes Yes and then the
    // empty save path, so the window stays; the second takes No and the window goes. Two questions
    // in total show that the second close asked again.
    void keptWindowCanEndLater()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        dialogs.yesNo = {true, false};
        dialogs.saveFiles = {QString()};
        dlg.setResult(kStillRunning);
        dlg.close();
        QVERIFY(dlg.isVisible());
        dlg.close();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dialogs.Count(Kind::YesNo), 2);
    }

    void enterOnAPushButtonClicksIt()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        dlg.setResult(kStillRunning);
        Button(dlg, 1005)->setFocus();
        QTest::keyClick(Button(dlg, 1005), Qt::Key_Return);
        // Clear ran: no prompt, the window stays, the kind is white again, as at start.
        QVERIFY(dialogs.asked.empty());
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), kStillRunning);
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), kWhite);

        Button(dlg, 1012)->setFocus();
        QTest::keyClick(Button(dlg, 1012), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(dlg.ColorsFrame().isVisible());
        QVERIFY(dlg.isVisible());
        dlg.ColorsFrame().close();
    }

    // Save --------------------------------------------------------------------------------------

    void saveCancelledChangesNothing()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        const QByteArray design = Encoded(dlg);
        dialogs.saveFiles.push_back(QString());
        MenuItem(dlg, 57603)->trigger();
        QCOMPARE(dialogs.Count(Kind::SaveFile), 1);
        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila*"));
        QCOMPARE(Encoded(dlg), design);
        QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void saveDoesNotSampleThePalette()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dialogs.saveFiles = {QString(), dir.filePath(QStringLiteral("white.txt"))};
        dlg.OnFileSave();
        dlg.OnFileSave();
        QVERIFY(!dlg.Design().PaletteSampled());
        QCOMPARE(FabricPalette[16].colour, MakeColour(255, 0, 0));
        // White is the one colour whose default and picture colours agree.
        QVERIFY(ReadAll(dir.filePath(QStringLiteral("white.txt"))).contains("\r\n1T: WHT\r\n"));
    }

    void saveWritesTheShownKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("seven-cell") << 0 << "name.txt"
                                    << "Tovrila - name";
        QTest::newRow("nine-cell") << 1 << "name.txt"
                                   << "Tovrila - name";
        QTest::newRow("two dots") << 0 << "my.design.txt"
                                  << "Tovrila - my.design";
        QTest::newRow("no extension") << 0 << "plain"
                                      << "Tovrila - plain";
        QTest::newRow("Cyrillic name") << 1 << "купол.txt"
                                       << "Tovrila - купол";
    }
    void saveWritesTheShownKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        QFETCH(QString, caption);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(fileName);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        if (kind != kSevenCell)
            ClickTab(dlg, kind);
        Colour(dlg, "RED", "1T");
        EditDetails(dlg, [](OrderDetails &d) { d.name = "Velmora"; });
        dialogs.saveFiles.push_back(path);
        MenuItem(dlg, 57603)->trigger();

        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.windowTitle(), caption);
        QCOMPARE(dlg.CurrentKind(), kind);
        const QByteArray bytes = ReadAll(path);
        QCOMPARE(bytes, Encoded(dlg));
        const QByteArray head = QByteArray(kind == kSevenCell ? "7" : "9") +
                                "-cell canopy\r\nName: Velmora\r\nSize: \r\nLinks: \r\nLines: \r\n"
                                "Comment: 0\r\n\r\n\r\n  Top:\r\n1T: RED\r\n2T: WHT\r\n";
        QVERIFY2(bytes.startsWith(head), bytes.left(head.size() + 20).constData());
        QVERIFY(bytes.endsWith("\r\n  Slider:\r\nSL: WHT\r\n"));
        QCOMPARE(bytes.count("RED"), 1);
        QCOMPARE(bytes.count("\r\n"), 7 + (kind == kSevenCell ? 42 : 50));
    }

    // The old file has 5000 bytes, far more than a design of 49 short lines. If the save wrote
    // over it without cutting it off, the rest of the x characters would remain and the comparison
    // would fail.
    void saveReplacesAnEarlierFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("design.txt"));
        QVERIFY(WriteAll(path, QByteArray(5000, 'x')));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "GOL", "SL");
        dialogs.saveFiles.push_back(path);
        dlg.OnFileSave();
        QCOMPARE(ReadAll(path), Encoded(dlg));
        QVERIFY(ReadAll(path).contains("\r\nSL: GOL\r\n"));
    }

    void saveThatCannotWriteKeepsEverything_data()
    {
        QTest::addColumn<QString>("target"); // relative to the test folder unless absolute
        QTest::newRow("folder that does not exist") << "missing/design.txt";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a file of the kernel") << "/proc/version";
        QTest::newRow("a device") << "/dev/null";
    }
    void saveThatCannotWriteKeepsEverything()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("folder/inside.txt")), "inside"));
        const QString first = dir.filePath(QStringLiteral("first.txt"));
        const QString path = QFileInfo(target).isAbsolute() ? target : dir.filePath(target);
        const QByteArray oldTarget = ReadAll(path);
        const bool existed = QFileInfo::exists(path);
        const bool wasFile = QFileInfo(path).isFile();

        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        dialogs.saveFiles.push_back(first);
        dlg.OnFileSave();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila - first"));
        Colour(dlg, "YEL", "2T");
        const QByteArray design = Encoded(dlg);
        dialogs.asked.clear();

        dialogs.saveFiles.push_back(path);
        dlg.OnFileSave();

        QCOMPARE(dialogs.asked.size(), std::size_t(2));
        QCOMPARE(int(dialogs.asked[1].kind), int(Kind::Message));
        QCOMPARE(dialogs.asked[1].text, kErrorText);
        QCOMPARE(dialogs.asked[1].caption, kErrorCaption);
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila - first*"));
        QCOMPARE(Encoded(dlg), design);
        QCOMPARE(QFileInfo::exists(path), existed);
        QCOMPARE(QFileInfo(path).isFile(), wasFile);
        QCOMPARE(ReadAll(path), oldTarget);
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("folder/inside.txt"))), QByteArray("inside"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
        // Nothing but the first design and the folder is left in the test folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 (QStringList{"first.txt", "folder"}));
        QCOMPARE(
            QDir(dir.filePath(QStringLiteral("folder"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"inside.txt"});
    }

    // Open --------------------------------------------------------------------------------------

    void openSamplesThePaletteBeforeItsDialog()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QVERIFY(!dlg.Design().PaletteSampled());
        dialogs.openFiles.push_back(QString());
        MenuItem(dlg, 32773)->trigger();
        QCOMPARE(dialogs.Count(Kind::OpenFile), 1);
        QVERIFY(dlg.Design().PaletteSampled());
        for (int i = 0; i < kPaletteRows; ++i)
            QCOMPARE(FabricPalette[i].colour, kSwatches[i].picture);
    }

    void openCancelledChangesNothing()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        EditDetails(dlg, [](OrderDetails &d) { d.name = "Keep"; });
        const QByteArray design = Encoded(dlg);
        // Open asks first about the work it would replace; the work stays unsaved.
        dialogs.yesNo.push_back(false);
        dialogs.openFiles.push_back(QString());
        dlg.OnFileOpen();
        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila*"));
        QCOMPARE(Encoded(dlg), design);
        QCOMPARE(dlg.CurrentKind(), kSevenCell);
    }

    void openOfWhatIsNoDesignChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("folder");
        QTest::newRow("missing file") << QByteArray() << false << false;
        QTest::newRow("a folder") << QByteArray() << true << true;
        QTest::newRow("empty file") << QByteArray() << true << false;
        QTest::newRow("picture") << PngBytes() << true << false;
        QTest::newRow("other text") << QByteArray("Name: Other\r\nSize: 90\r\n1T: RED\r\n") << true << false;
        QTest::newRow("unknown kind") << QByteArray("8-cell canopy\r\nName: Other\r\n") << true << false;
        QTest::newRow("kind on line 2")
            << QByteArray("canopy\r\n7-cell canopy\r\nName: Other\r\n1T: RED\r\n") << true << false;
    }
    void openOfWhatIsNoDesignChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(bool, folder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("other.txt"));
        if (folder)
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("other.txt")));
        else if (exists)
            QVERIFY(WriteAll(path, bytes));

        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        ClickTab(dlg, kNineCell);
        Colour(dlg, "RED", "1T");
        EditDetails(dlg, [](OrderDetails &d) { d = {"Keep", "150", "Dacron ", "Soft", "note", 2, 3}; });
        const OrderDetails details = dlg.Design().Details();
        const QList<COLORREF> seven = TableColours(dlg, kSevenCell);
        const QList<COLORREF> nine = TableColours(dlg, kNineCell);
        // Open asks first about the work it would replace; the work stays unsaved.
        dialogs.yesNo.push_back(false);
        dialogs.openFiles.push_back(path);

        dlg.OnFileOpen();

        QCOMPARE(dialogs.Count(Kind::Message), 1);
        QCOMPARE(dialogs.asked.back().text, kErrorText);
        QCOMPARE(dialogs.asked.back().caption, kErrorCaption);
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila*"));
        QCOMPARE(dlg.CurrentKind(), kNineCell);
        QVERIFY(dlg.Design().Details() == details);
        QCOMPARE(TableColours(dlg, kSevenCell), seven);
        QCOMPARE(TableColours(dlg, kNineCell), nine);
        Settle();
        dlg.Client()->repaint();
        QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kNineCell, "1T")), PictureColour("RED"));
    }

    void openOfTheOtherKindLoadsItAndShowsItFromAnErasedArea_data()
    {
        QTest::addColumn<int>("shownKind");
        QTest::newRow("seven-cell shown") << 0;
        QTest::newRow("nine-cell shown") << 1;
    }
    void openOfTheOtherKindLoadsItAndShowsItFromAnErasedArea()
    {
        QFETCH(int, shownKind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nine.txt"));
        QVERIFY(WriteAll(path, kNineCellFile));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        // Colours of the nine-cell kind that the file does not name, and one it replaces.
        ClickTab(dlg, kNineCell);
        Colour(dlg, "GOL", "2T");
        Colour(dlg, "JAD", "1T");
        Colour(dlg, "LBL", "9B");
        ClickTab(dlg, kSevenCell);
        Colour(dlg, "RED", "1T");
        if (shownKind == kNineCell)
            ClickTab(dlg, kNineCell);
        EditDetails(dlg, [](OrderDetails &d) {
            d.linesIndex = 2;
            d.linksIndex = 3;
        });
        const QList<COLORREF> seven = TableColours(dlg, kSevenCell);
        dialogs.openFiles.push_back(path);

        dlg.OnFileOpen();

        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QCOMPARE(dlg.CurrentKind(), kNineCell);
        QCOMPARE(dlg.TabCtrl()->currentIndex(), 1);
        // The seven-cell colours are still to be saved; the nine-cell kind is what its file holds.
        QCOMPARE(dlg.Design().UnsavedKinds(), std::vector<CanopyKind>{kSevenCell});
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila - nine"));
        const OrderDetails &d = dlg.Design().Details();
        QCOMPARE(QByteArray::fromStdString(d.name), QByteArray("Velmora"));
        QCOMPARE(QByteArray::fromStdString(d.size), QByteArray("170"));
        QCOMPARE(QByteArray::fromStdString(d.links), QByteArray("Soft "));
        QCOMPARE(QByteArray::fromStdString(d.lines), QByteArray("Dacron "));
        QCOMPARE(QByteArray::fromStdString(d.comment), QByteArray("note"));
        QCOMPARE(d.linesIndex, 2);
        QCOMPARE(d.linksIndex, 3);
        QCOMPARE(TableColours(dlg, kSevenCell), seven);

        // The table holds the file's colours as the screen showed the swatches.
        const CCanopyView &view = *dlg.Design().Canopies().View(kNineCell);
        const auto expected = [&](int row) {
            const QByteArray name = view.Panel(row).name;
            return name == "1T" ? PictureColour("YEL") : name == "SL" ? PictureColour("RBL") : kWhite;
        };
        for (int row = 0; row < view.PanelCount(); ++row)
            QCOMPARE(view.Panel(row).colour, expected(row));

        // The paint it asked for draws the loaded colours, and none of what the area showed before.
        Settle();
        for (int row = 0; row < view.PanelCount(); ++row)
            QCOMPARE(ShownAt(dlg, SeedPoint(view, row)), expected(row));
        QCOMPARE(ShownAt(dlg, QPoint(12, 35)), kWindowColour);
    }

    // Here the seven-cell colours are replaced by a seven-cell file while the nine-cell tab is in
    // front. 1T goes from red to white because the file does not name it, 3T becomes ORN, and the
    // nine-cell slider keeps its gold.
    void openOfTheSameKindReplacesItsColours()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seven.design.txt"));
        QVERIFY(WriteAll(path, kSevenCellFile));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        ClickTab(dlg, kNineCell);
        Colour(dlg, "GOL", "SL");
        ClickTab(dlg, kSevenCell);
        Colour(dlg, "RED", "1T");
        ClickTab(dlg, kNineCell);
        dialogs.openFiles.push_back(path);
        dlg.OnFileOpen();
        QCOMPARE(dlg.CurrentKind(), kSevenCell);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila - seven.design"));
        QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), kWhite);
        QCOMPARE(PanelColour(dlg, kSevenCell, "3T"), PictureColour("ORN"));
        QCOMPARE(PanelColour(dlg, kNineCell, "SL"), PictureColour("GOL"));
        Settle();
        QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kSevenCell, "1T")), kWhite);
        QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kSevenCell, "3T")), PictureColour("ORN"));
    }

    void savedDesignOpensAsItWasSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("round.txt"));
        QByteArray saved;
        {
            ScriptedDialogs dialogs;
            CMainDlg dlg(dialogs);
            QVERIFY(Show(dlg));
            ClickTab(dlg, kNineCell);
            ClickMatchRibs(dlg);
            Colour(dlg, "NBL", "4T");
            Colour(dlg, "SIL", "SL");
            EditDetails(dlg, [](OrderDetails &d) {
                d = {"Velmora", "170", "Dacron ", "Soft", "two\r\nlines", 1, 2};
            });
            dialogs.saveFiles.push_back(path);
            dlg.OnFileSave();
            saved = Encoded(dlg);
        }
        RestorePaletteDefaults();
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dialogs.openFiles.push_back(path);
        dlg.OnFileOpen();
        QCOMPARE(dlg.CurrentKind(), kNineCell);
        QCOMPARE(QByteArray::fromStdString(dlg.Design().Details().comment), QByteArray("two\r\nlines"));
        QCOMPARE(PanelColour(dlg, kNineCell, "4B"), PictureColour("NBL"));
        QCOMPARE(PanelColour(dlg, kNineCell, "SL"), PictureColour("SIL"));
        // The list positions are not in the file; the rest writes back byte for byte.
        EditDetails(dlg, [](OrderDetails &d) {
            d.linesIndex = 1;
            d.linksIndex = 2;
        });
        QCOMPARE(Encoded(dlg), saved);
    }

    // The modified flag -------------------------------------------------------------------------

    void modifiedFlag_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("after"); // 0 false, 1 true, -1 as before
        // Unsaved work is known by content: "modified before" is the slider coloured red, with red in
        // hand; unmodified, white is in hand and every panel white.
        const struct {
            const char *name;
            Action action;
            int afterUnmodified;
            int afterModified;
        } rows[] = {
            {"accepted fill", Action::AcceptedFill, 0, 1},
            {"refused click", Action::RefusedClick, -1, -1},
            {"colour pick", Action::ColourPick, -1, -1},
            {"tab switch", Action::TabSwitch, -1, -1},
            {"check box", Action::CheckBox, -1, -1},
            {"Options OK", Action::OptionsOk, -1, -1},
            {"Options cancelled", Action::OptionsCancelled, -1, -1},
            {"Clear", Action::Clear, 0, 0},
            {"Save", Action::Save, 0, 0},
            {"Save cancelled", Action::SaveCancelled, -1, -1},
            {"Save failed", Action::SaveFailed, -1, -1},
            {"Open", Action::Open, 0, 0},
            {"Open cancelled", Action::OpenCancelled, -1, -1},
            {"Open of no design", Action::OpenNotADesign, -1, -1},
            {"Colours", Action::Colours, -1, -1},
            {"Print cancelled", Action::PrintCancelled, -1, -1},
        };
        for (const auto &row : rows)
            for (const bool before : {false, true})
                QTest::addRow("%s, %s before", row.name, before ? "modified" : "unmodified")
                    << row.action << before << (before ? row.afterModified : row.afterUnmodified);
    }
    void modifiedFlag()
    {
        QFETCH(Action, action);
        QFETCH(bool, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString design = dir.filePath(QStringLiteral("seven.txt"));
        const QString other = dir.filePath(QStringLiteral("other.txt"));
        QVERIFY(WriteAll(design, kSevenCellFile));
        QVERIFY(WriteAll(other, "no design\r\n"));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        if (before)
            Colour(dlg, "RED", "SL");
        QCOMPARE(!dlg.Design().UnsavedKinds().empty(), before);

        switch (action) {
        case Action::AcceptedFill:
            Click(dlg, SeedPoint(dlg, kSevenCell, "1T"));
            break;
        case Action::RefusedClick:
            Click(dlg, 20, 40);
            break;
        case Action::ColourPick:
            Click(dlg, SwatchPoint("GOL"));
            break;
        case Action::TabSwitch:
            ClickTab(dlg, kNineCell);
            break;
        case Action::CheckBox:
            ClickMatchRibs(dlg);
            break;
        case Action::OptionsOk:
            dialogs.runs.push_back(ScriptedDialogs::Accept());
            ClickButton(dlg, 1019);
            break;
        case Action::OptionsCancelled:
            dialogs.runs.push_back(ScriptedDialogs::Reject());
            MenuItem(dlg, 32781)->trigger();
            break;
        case Action::Clear:
            ClickButton(dlg, 1005);
            break;
        case Action::Save:
            dialogs.saveFiles.push_back(dir.filePath(QStringLiteral("saved.txt")));
            dlg.OnFileSave();
            break;
        case Action::SaveCancelled:
            dialogs.saveFiles.push_back(QString());
            dlg.OnFileSave();
            break;
        case Action::SaveFailed:
            dialogs.saveFiles.push_back(dir.path());
            dlg.OnFileSave();
            break;
        case Action::Open:
            // Open asks first about the changed design; No keeps it unsaved.
            if (before)
                dialogs.yesNo.push_back(false);
            dialogs.openFiles.push_back(design);
            dlg.OnFileOpen();
            break;
        case Action::OpenCancelled:
            // Open asks first about the changed design; No keeps it unsaved.
            if (before)
                dialogs.yesNo.push_back(false);
            dialogs.openFiles.push_back(QString());
            dlg.OnFileOpen();
            break;
        case Action::OpenNotADesign:
            // Open asks first about the changed design; No keeps it unsaved.
            if (before)
                dialogs.yesNo.push_back(false);
            dialogs.openFiles.push_back(other);
            dlg.OnFileOpen();
            break;
        case Action::Colours:
            ClickButton(dlg, 1012);
            dlg.ColorsFrame().close();
            break;
        case Action::PrintCancelled:
            dialogs.printers.push_back(false);
            ClickButton(dlg, 1010);
            break;
        }
        Settle();
        QCOMPARE(dialogs.unscripted, 0);
        QVERIFY(dialogs.AllAnswersUsed());
        QCOMPARE(!dlg.Design().UnsavedKinds().empty(), after < 0 ? before : after == 1);
    }

    void optionsRunsTheOrderDetailsDialog()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dialogs.runs.push_back(ScriptedDialogs::Accept());
        ClickButton(dlg, 1019);
        QCOMPARE(dialogs.Count(Kind::Run), 1);
        QCOMPARE(dialogs.asked[0].text, QStringLiteral("COptionsDlg"));
        // OK with nothing changed leaves nothing to save.
        QVERIFY(dlg.Design().UnsavedKinds().empty());
    }
};

// Supplies main with the application object that widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(MainWindowCommandsTest)
#include "MainWindowCommandsTest.moc"
