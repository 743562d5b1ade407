#include "app/FlightWindow.h"

#include "MainWindowHarness.h"
#include "app/FlightArea.h"
#include "app/FocusArea.h"
#include "app/ViewSizeDlg.h"
#include "model/ClientLayout.h"
#include "model/RecoveryCopy.h"
#include "model/WindowColours.h"
#include "shell/FlightPicture.h"
#include "shell/ProgramSettings.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolTip>

using namespace harness;
using Kind = ScriptedDialogs::Kind;

namespace {

FlightWindow *OpenFlight(CMainDlg &dlg)
{
    MenuItem(dlg, kCmdFlightView)->trigger();
    FlightWindow *flight = dlg.Flight();
    if (!flight || !QTest::qWaitForWindowExposed(flight))
        return nullptr;
    Settle();
    return flight;
}

void ChooseView(FlightWindow &flight, FlightView view)
{
    QComboBox *box = flight.ViewChoice();
    box->setCurrentIndex(static_cast<int>(view));
    emit box->activated(static_cast<int>(view));
}

// The window's frame is the picture of the design as it is now: it missed no change.
bool ShowsTheDesign(FlightWindow &flight)
{
    FlightArea &area = *flight.Area();
    return area.Frame() == area.Picture(area.size());
}

struct Step {
    QByteArray bytes;
    bool canUndo;
    QString caption;
    QImage drawing;
};
Step StateOf(CMainDlg &dlg)
{
    return {Encoded(dlg), dlg.Design().History().CanUndo(), dlg.windowTitle(), DrawingArea(dlg)};
}

} // namespace

// «Купол в полёте»: a second view of the main window's design.
class FlightWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { RestorePaletteDefaults(); }

    void opensFromTheViewMenuWithF3()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const QList<QAction *> titles = dlg.Menu()->actions();
        QCOMPARE(VisibleText(titles[1]), QStringLiteral("Правка"));
        QCOMPARE(VisibleText(titles[2]), QStringLiteral("Вид"));
        QAction *item = MenuItem(dlg, kCmdFlightView);
        QVERIFY(item);
        QCOMPARE(VisibleText(item), QStringLiteral("Купол в полёте"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F3));
        // The window and its wing are made only when asked for.
        QVERIFY(!dlg.Flight());
        QTest::keyClick(&dlg, Qt::Key_F3);
        Settle();
        QVERIFY(dlg.Flight());
        QVERIFY(QTest::qWaitForWindowExposed(dlg.Flight()));
        QVERIFY(!dlg.Flight()->isModal());
        QCOMPARE(dlg.Flight()->windowTitle(), QStringLiteral("Купол в полёте"));
        QCOMPARE(dlg.Flight()->ViewChoice()->currentText(), QStringLiteral("Снизу"));
        QCOMPARE(dlg.Flight()->Area()->View(), FlightView::Below);
        // The main window stays usable beside it.
        Colour(dlg, "RED", "1T");
        QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), PictureColour("RED"));
    }

    // A click on a panel in flight is the drawing's click on that panel: the same bytes, the same one
    // step, the same caption and drawing, with the ribs and the mirror as they are set.
    void aClickThereIsTheClickInTheDrawing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("ribs");
        QTest::addColumn<bool>("mirror");
        QTest::newRow("7: 1B from below")
            << int(kSevenCell) << "1B" << int(FlightView::Below) << false << false;
        QTest::newRow("7: 3B from below, ribs")
            << int(kSevenCell) << "3B" << int(FlightView::Below) << true << false;
        QTest::newRow("7: 6T from above, mirror")
            << int(kSevenCell) << "6T" << int(FlightView::Above) << false << true;
        QTest::newRow("9: 4T from above, ribs and mirror")
            << int(kNineCell) << "4T" << int(FlightView::Above) << true << true;
        QTest::newRow("9: 1S from the side")
            << int(kNineCell) << "1S" << int(FlightView::Side) << false << false;
        QTest::newRow("9: SL from below, mirror")
            << int(kNineCell) << "SL" << int(FlightView::Below) << false << true;
    }
    void aClickThereIsTheClickInTheDrawing()
    {
        QFETCH(int, kind);
        QFETCH(QString, panel);
        QFETCH(int, view);
        QFETCH(bool, ribs);
        QFETCH(bool, mirror);
        const QByteArray name = panel.toLatin1();
        const auto prepare = [&](CMainDlg &dlg) {
            if (kind == kNineCell)
                ClickTab(dlg, 1);
            if (ribs)
                ClickMatchRibs(dlg);
            if (mirror)
                MenuItem(dlg, kCmdMirror)->trigger();
            Click(dlg, SwatchPoint("NBL"));
        };

        ScriptedDialogs drawnDialogs;
        CMainDlg drawn(drawnDialogs);
        QVERIFY(Show(drawn));
        prepare(drawn);
        Click(drawn, SeedPoint(drawn, CanopyKind(kind), name.constData()));
        const Step expected = StateOf(drawn);
        QVERIFY(expected.canUndo);

        ScriptedDialogs flownDialogs;
        CMainDlg flown(flownDialogs);
        QVERIFY(Show(flown));
        prepare(flown);
        FlightWindow *flight = OpenFlight(flown);
        QVERIFY(flight);
        ChooseView(*flight, FlightView(view));
        const CCanopyView &canopy = *flown.Design().Canopies().View(CanopyKind(kind));
        const int row = FindRowNamed(canopy, name.constData());
        const std::optional<QPoint> point = flight->Area()->PanelPoint(row);
        QVERIFY2(point, "the panel does not show in this view");
        QCOMPARE(flight->Area()->PanelAt(*point), row);
        QTest::mouseClick(flight->Area(), Qt::LeftButton, Qt::NoModifier, *point);
        Settle();
        const Step got = StateOf(flown);
        QCOMPARE(got.bytes, expected.bytes);
        QCOMPARE(got.caption, expected.caption);
        QCOMPARE(got.drawing, expected.drawing);
        QVERIFY(got.canUndo);
        // One step: one undo takes it all back.
        MenuItem(flown, kCmdUndo)->trigger();
        Settle();
        QVERIFY(!flown.Design().History().CanUndo());
        QVERIFY(ShowsTheDesign(*flight));
    }

    // The window shows every change of the design at once.
    void followsEveryChange()
    {
        QTemporaryDir dir;
        const QString nine = dir.filePath(QStringLiteral("nine.txt"));
        QVERIFY(WriteAll(nine, "9-cell canopy\r\nName: \r\nSize: \r\nLinks: \r\nLines: \r\n"
                               "Comment: 0\r\n\r\n1B: RED\r\n2B: GOL\r\n"));
        ScriptedDialogs dialogs;
        dialogs.openFiles = {nine};
        dialogs.yesNo = {false, false, false};
        dialogs.runs = {[](QDialog &options) {
            options.accept();
            return options.result();
        }};
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        FlightWindow *flight = OpenFlight(dlg);
        QVERIFY(flight);
        const QImage white = flight->Area()->Frame();
        QImage last = white;
        const auto changed = [&](const char *what) {
            Settle();
            const QImage now = flight->Area()->Frame();
            QVERIFY2(ShowsTheDesign(*flight), what);
            QVERIFY2(now != last, what);
            last = now;
        };
        Colour(dlg, "RED", "1B");
        changed("a fill");
        ClickTab(dlg, 1);
        changed("the tab");
        ClickTab(dlg, 0);
        changed("the tab back");
        MenuItem(dlg, kCmdUndo)->trigger();
        changed("undo");
        QCOMPARE(last, white);
        MenuItem(dlg, kCmdRedo)->trigger();
        changed("redo");
        ClickButton(dlg, kIdClear);
        changed("Clear");
        MenuItem(dlg, kCmdOpen)->trigger();
        changed("Open");
        QCOMPARE(dlg.CurrentKind(), kNineCell);

        RecoveryCopy copy;
        copy.shownKind = kSevenCell;
        copy.colours[kSevenCell] = std::vector<COLORREF>(32, PictureColour("GOL"));
        copy.colours[kNineCell] = std::vector<COLORREF>(40, kWhite);
        dlg.RecoverDesign(copy);
        changed("recovery");
        // Options change no colour, so the picture stays as it is, and stays the design's.
        ClickButton(dlg, kIdOptions);
        Settle();
        QVERIFY(ShowsTheDesign(*flight));
    }

    // The line under the view: the bottom's largest fabric and its contrast with both skies.
    void statesTheBottomContrast()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        FlightWindow *flight = OpenFlight(dlg);
        QVERIFY(flight);
        // White against the clear sky #568ED4 and the overcast #BEC2C8.
        QCOMPARE(flight->ContrastLine()->text(),
                 QStringLiteral("Снизу больше всего ткани WHT, белый: контраст с ясным небом 3.4:1, с "
                                "пасмурным 1.8:1"));
        Click(dlg, SwatchPoint("NBL"));
        for (const char *panel : {"1B", "2B", "3B", "4B", "5B", "6B", "7B"})
            Click(dlg, SeedPoint(dlg, kSevenCell, panel));
        Settle();
        QVERIFY2(flight->ContrastLine()->text().startsWith(QStringLiteral("Снизу больше всего ткани NBL")),
                 qPrintable(flight->ContrastLine()->text()));
    }

    // The export writes what the window's picture of that view is at the size chosen, whatever the
    // window's own size.
    void exportWritesThePictureOfTheView_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("vision");
        QTest::newRow("below") << int(FlightView::Below) << int(Vision::Normal);
        QTest::newRow("front, protanopia") << int(FlightView::Front) << int(Vision::Protanopia);
        QTest::newRow("side, deuteranopia") << int(FlightView::Side) << int(Vision::Deuteranopia);
        QTest::newRow("above, tritanopia") << int(FlightView::Above) << int(Vision::Tritanopia);
        QTest::newRow("behind") << int(FlightView::Behind) << int(Vision::Normal);
    }
    void exportWritesThePictureOfTheView()
    {
        QFETCH(int, view);
        QFETCH(int, vision);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("view.png"));
        ScriptedDialogs dialogs;
        dialogs.runs = {[](QDialog &size) {
            static_cast<ViewSizeDlg &>(size).SetChosenSize({320, 200});
            size.accept();
            return size.result();
        }};
        dialogs.pictureFiles = {out};
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1B");
        Colour(dlg, "GOL", "1T");
        FlightWindow *flight = OpenFlight(dlg);
        QVERIFY(flight);
        ChooseView(*flight, FlightView(view));
        flight->VisionChoice()->setCurrentIndex(vision);
        emit flight->VisionChoice()->activated(vision);
        flight->OnExportView();
        QCOMPARE(dialogs.Count(Kind::Run), 1);
        QCOMPARE(dialogs.asked.front().caption, QStringLiteral("Экспорт вида"));
        // The file is asked for under the view's command too, not as the drawing's export.
        QCOMPARE(dialogs.Count(Kind::PictureFile), 1);
        QCOMPARE(dialogs.asked.at(1).caption, QStringLiteral("Экспорт вида"));
        const QImage written(out);
        QCOMPARE(written.size(), QSize(320, 200));
        const QImage expected =
            FlightViewImage(dlg.Design(), FlightView(view), Vision(vision), QSize(320, 200));
        QCOMPARE(written.convertToFormat(QImage::Format_RGB32), expected);
        QVERIFY(written.text(QStringLiteral("Panels")).contains(QStringLiteral("1B: RED")));
    }

    void aCancelledExportWritesNothing()
    {
        ScriptedDialogs dialogs;
        dialogs.runs = {ScriptedDialogs::Reject()};
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        FlightWindow *flight = OpenFlight(dlg);
        QVERIFY(flight);
        flight->OnExportView();
        QCOMPARE(dialogs.Count(Kind::PictureFile), 0);
    }

    // Drags, the wheel and the keys move the eye, never the design; Home goes back to the view.
    void dragWheelAndKeysMoveOnlyTheEye()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        FlightWindow *flight = OpenFlight(dlg);
        QVERIFY(flight);
        FlightArea *area = flight->Area();
        const QImage named = area->Frame();
        const QPoint from = area->rect().center();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 5; ++step) {
            QMouseEvent move(QEvent::MouseMove, from + QPoint(step * 20, step * 6), area->mapToGlobal(from),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(area, &move);
        }
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, from + QPoint(100, 30));
        Settle();
        QVERIFY(area->Turn().azimuth != 0);
        QVERIFY(area->Turn().elevation != 0);
        QVERIFY(!dlg.Design().History().CanUndo());
        QVERIFY(area->Frame() != named);
        QVERIFY(ShowsTheDesign(*flight));

        QTest::keyClick(area, Qt::Key_Home);
        QCOMPARE(area->Turn().azimuth, 0.0f);
        QCOMPARE(area->Frame(), named);

        QWheelEvent wheel(QPointF(from), QPointF(area->mapToGlobal(from)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area, &wheel);
        QVERIFY(area->Turn().zoom < 1);
        area->setFocus();
        QTest::keyClick(area, Qt::Key_Left);
        QVERIFY(area->Turn().azimuth > 0);
        QTest::keyClick(area, Qt::Key_Up);
        QVERIFY(area->Turn().elevation > 0);
        QVERIFY(ShowsTheDesign(*flight));
        QVERIFY(!dlg.Design().History().CanUndo());
    }

    // The pointer over a panel names it as the drawing's tooltip does.
    void hoverNamesThePanelAsTheDrawingDoes()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "NBL", "3B");
        FlightWindow *flight = OpenFlight(dlg);
        QVERIFY(flight);
        const int row = FindRowNamed(*dlg.Design().Canopies().View(kSevenCell), "3B");
        const std::optional<QPoint> point = flight->Area()->PanelPoint(row);
        QVERIFY(point);
        QHelpEvent help(QEvent::ToolTip, *point, flight->Area()->mapToGlobal(*point));
        QCoreApplication::sendEvent(flight->Area(), &help);
        const QString drawn = dlg.ToolTipAt(SeedPoint(dlg, kSevenCell, "3B"));
        QVERIFY(drawn.startsWith(QStringLiteral("3B")));
        QCOMPARE(QToolTip::text(), drawn);
    }

    // Tab reaches the picture, then its panels; the arrows move between the panels it shows, Space
    // colours the focused one as a click on it does, and a screen reader hears each panel's name.
    void theKeyboardColoursAndReadersHearEachPanel()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Click(dlg, SwatchPoint("RED"));
        FlightWindow *flight = OpenFlight(dlg);
        QVERIFY(flight);
        flight->activateWindow();
        flight->ViewChoice()->setFocus();
        Settle();
        for (int i = 0; i < 6 && QApplication::focusWidget() != flight->Area()->Panels(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Settle();
        }
        FocusArea *panels = flight->Area()->Panels();
        QCOMPARE(QApplication::focusWidget(), panels);
        const int first = panels->FocusedItem();
        QTest::keyClick(panels, Qt::Key_Right);
        const int moved = panels->FocusedItem();
        QVERIFY(moved != first);
        QVERIFY(flight->Area()->PanelPoint(moved));
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(panels);
        QVERIFY(reader && reader->focusChild());
        const CCanopyView &canopy = *dlg.Design().Canopies().View(kSevenCell);
        const QString name = dlg.ToolTipAt(harness::SeedPoint(canopy, moved));
        QCOMPARE(reader->focusChild()->text(QAccessible::Name), name);

        QTest::keyClick(panels, Qt::Key_Space);
        Settle();
        QCOMPARE(canopy.Panel(moved).colour, PictureColour("RED"));
        const QByteArray keyed = Encoded(dlg);

        ScriptedDialogs otherDialogs;
        CMainDlg other(otherDialogs);
        QVERIFY(Show(other));
        Click(other, SwatchPoint("RED"));
        Click(other, harness::SeedPoint(*other.Design().Canopies().View(kSevenCell), moved));
        QCOMPARE(keyed, Encoded(other));
    }

    // Under a dark desktop theme the window keeps the main window's faces and dark text, as its dialogs
    // do, and the picture is the same pixels.
    void aDarkThemeKeepsTheFacesAndThePicture()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1B");
        FlightWindow *flight = OpenFlight(dlg);
        QVERIFY(flight);
        const QImage light = flight->Area()->Frame();
        const QPalette before = QApplication::palette();
        QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, QColor(238, 238, 238));
        QApplication::setPalette(dark);
        Settle();
        QLabel *label = flight->ContrastLine();
        const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QApplication::setPalette(before);
        int face = 0, ink = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb c = shown.pixel(x, y);
                face +=
                    c == qRgb(RedOf(kWindowColour), GreenOf(kWindowColour), BlueOf(kWindowColour)) ? 1 : 0;
                ink += qGray(c) < 80 ? 1 : 0;
            }
        QVERIFY2(face * 2 > shown.width() * shown.height(), "the face colour is not the ground");
        QVERIFY2(ink > 10, "no dark text");
        QCOMPARE(flight->Area()->Frame(), light);
    }

    // The window's place and size are kept for the next run.
    void keepsItsPlaceAndSize()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QRect kept;
        {
            ProgramSettings settings;
            ScriptedDialogs dialogs;
            CMainDlg dlg(dialogs);
            dlg.SetSettings(&settings);
            QVERIFY(Show(dlg));
            FlightWindow *flight = OpenFlight(dlg);
            QVERIFY(flight);
            flight->setGeometry(120, 140, 640, 420);
            Settle();
            kept = flight->geometry();
            flight->close();
        }
        ProgramSettings settings;
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        dlg.SetSettings(&settings);
        QVERIFY(Show(dlg));
        FlightWindow *flight = OpenFlight(dlg);
        QVERIFY(flight);
        QCOMPARE(flight->geometry(), kept);
        qunsetenv("XDG_CONFIG_HOME");
    }
};

QTEST_MAIN(FlightWindowTest)
#include "FlightWindowTest.moc"
