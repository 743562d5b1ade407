#include "MainWindowHarness.h"
#include "model/WindowColours.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <cmath>

using namespace harness;

namespace {

// Dialog units to client pixels at 1.5 x 1.625 pixels a unit, each edge on its own, halves rounded up.
int Across(int units)
{
    // Adding 0.5 before floor rounds halves up: 7 units make 10.5, which becomes 11 pixels.
    return static_cast<int>(std::floor(units * 1.5 + 0.5));
}
int Down(int units)
{
    // The vertical unit is larger: 21 units make 34.125 and become 34, while 36 make 58.5 and
    // become 59.
    return static_cast<int>(std::floor(units * 1.625 + 0.5));
}

bool IsBlackOrWhite(COLORREF c)
{
    return c == kBlack || c == kWhite;
}

} // namespace

class MainWindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void captionAndClientSize()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila"));
        QCOMPARE(dlg.Client()->size(), QSize(677, 345));
        QCOMPARE(dlg.Design().Surface().Width(), 677);
        QCOMPARE(dlg.Design().Surface().Height(), 345);
    }

    void controlsSitWhereTheirUnitsPutThem_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("tab control") << "1001"
                                     << "QTabBar" << 7 << 7 << 360 << 14;
        QTest::newRow("colours") << "1012"
                                 << "QPushButton" << 383 << 21 << 50 << 15;
        QTest::newRow("clear") << "1005"
                               << "QPushButton" << 383 << 41 << 50 << 15;
        QTest::newRow("options") << "1019"
                                 << "QPushButton" << 383 << 61 << 50 << 15;
        QTest::newRow("print") << "1010"
                               << "QPushButton" << 383 << 81 << 50 << 15;
        QTest::newRow("exit") << "1040"
                              << "QPushButton" << 383 << 111 << 50 << 15;
        QTest::newRow("match ribs") << "1033"
                                    << "QCheckBox" << 46 << 110 << 189 << 11;
    }
    void controlsSitWhereTheirUnitsPutThem()
    {
        QFETCH(QString, id);
        QFETCH(QString, className);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, w);
        QFETCH(int, h);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const QList<QWidget *> found = dlg.findChildren<QWidget *>(id);
        QCOMPARE(found.size(), 1);
        QWidget *control = found.front();
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
        // The parent has to be the client widget, or geometry() would be measured from another
        // origin, such as the top of the menu bar.
        QCOMPARE(control->parentWidget(), dlg.Client());
        // QRect takes both corners as inclusive, hence the -1. Each edge is converted from its own
        // sum of units, so equal heights in units may differ in pixels: the colours button, 21 to
        // 36, covers rows 34 to 58, which is 25, while clear, 41 to 56, covers rows 67 to 90,
        // which is 24.
        const QRect expected(QPoint(Across(x), Down(y)), QPoint(Across(x + w) - 1, Down(y + h) - 1));
        QCOMPARE(control->geometry(), expected);
        QVERIFY(control->isVisible());
    }

    void theDrawnAreasKeepClearOfTheControls()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        // The tab control ends on the drawing area's top frame row, the buttons start right of it, and
        // the check box lies inside it to the left of the slider.
        const QRect tab = dlg.TabCtrl()->geometry();
        QCOMPARE(tab.bottom(), 33);
        // The frame's right column is 551. The five buttons share x = 383 units, which is 574.5
        // and rounds up to 575, leaving a gap of 23 columns.
        for (const int id : {1012, 1005, 1019, 1010, 1040})
            QVERIFY(Button(dlg, id)->geometry().left() > 552);
        // From its units the box covers columns 69 to 352 and rows 179 to 196; contains() requires
        // the whole rectangle to lie inside, not just a part.
        const QRect box = MatchRibsBox(dlg)->geometry();
        QVERIFY(QRect(QPoint(10, 33), QPoint(551, 217)).contains(box));
        QVERIFY(box.right() < kOriginX + 407);
    }

    void controlTexts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("1012") << 1012 << QStringLiteral("Цвета");
        QTest::newRow("1005") << 1005 << QStringLiteral("Очистить");
        QTest::newRow("1019") << 1019 << QStringLiteral("Опции");
        QTest::newRow("1010") << 1010 << QStringLiteral("Печать");
        QTest::newRow("1040") << 1040 << QStringLiteral("Выход");
    }
    void controlTexts()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QCOMPARE(Button(dlg, id)->text(), text);
        // No button is the default one, so Enter away from the buttons presses none of them.
        QVERIFY(!Button(dlg, id)->isDefault());
        // Checking isDefault alone would not do: an autoDefault button turns into the default one
        // when it gets the focus, so both have to be off.
        QVERIFY(!Button(dlg, id)->autoDefault());
    }

    void checkBoxAndTabs()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QCheckBox *box = MatchRibsBox(dlg);
        QCOMPARE(box->text(), QStringLiteral("Соответствие цвета нервюр цвету секций"));
        QVERIFY(!box->isChecked());
        QVERIFY(!dlg.Design().MatchRibs());
        QTabBar *tabs = dlg.TabCtrl();
        QCOMPARE(tabs->objectName(), QStringLiteral("1001"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("7 секций   "));
        QCOMPARE(tabs->tabText(1), QStringLiteral("9 секций   "));
        QVERIFY(tabs->tabIcon(0).isNull());
        QVERIFY(tabs->tabIcon(1).isNull());
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(dlg.CurrentKind(), kSevenCell);
    }

    void windowIconShowsEveryShippedSizeOnceTheWindowIsShown()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        // The icon may not be set yet when Show returns, so this keeps handling events until it
        // appears or the wait times out.
        QTRY_VERIFY(!dlg.windowIcon().isNull());
        const QIcon icon = dlg.windowIcon();
        QCOMPARE(icon.availableSizes().size(), 8);
        for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QImage shipped(QStringLiteral(":/icons/tovrila-%1.png").arg(side));
            QVERIFY(!shipped.isNull());
            QCOMPARE(icon.pixmap(side).toImage().convertToFormat(shipped.format()), shipped);
        }
        // A size between two shipped ones is the larger one made smaller; a huge one is the largest.
        QCOMPARE(icon.pixmap(40).size(), QSize(40, 40));
        QCOMPARE(icon.pixmap(1024).size(), QSize(256, 256));
    }

    void tabStopsInTableOrder()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QStringList stops;
        QWidget *w = dlg.TabCtrl();
        // Follows Qt's focus chain, a ring through the window's widgets, from the tab control back
        // to itself. The limit of 50 stops ends the loop should the ring not return to its start.
        // The visibility test is isVisibleTo because the window is not shown here, and isVisible
        // would be false for its children.
        do {
            // The tab control's scroll buttons stay hidden while both tabs fit.
            if ((w->focusPolicy() & Qt::TabFocus) && dlg.isAncestorOf(w) && w->isVisibleTo(&dlg) &&
                w->isEnabled())
                stops << w->objectName();
            w = w->nextInFocusChain();
        } while (w != dlg.TabCtrl() && stops.size() < 50);
        // The canopy and the palette follow the seven controls, so the keyboard reaches them as well.
        QCOMPARE(stops,
                 (QStringList{"1001", "1012", "1005", "1019", "1010", "1040", "1033", "canopy", "palette"}));
    }

    void tabKeyWalksTheStopsAndTheTabControlHasTheFocusFirst()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QCOMPARE(dlg.focusWidget(), dlg.TabCtrl());
        QVERIFY(Show(dlg));
        // Keys are sent to the widget with the application focus, and there is one only while the
        // window is active.
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(QApplication::focusWidget(), dlg.TabCtrl());
        QStringList visited;
        // Nine presses for nine stops: the walk starts on 1001, so the first press lands on 1012
        // and the ninth wraps round to 1001. The focus widget is asked for anew each time because
        // a press moves it.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited,
                 (QStringList{"1012", "1005", "1019", "1010", "1040", "1033", "canopy", "palette", "1001"}));
    }

    void menu()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        // «Правка» and «Вид» stand between «Файл» and «Помощь»; those two keep their items as they were.
        QList<QAction *> menus = dlg.Menu()->actions();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(VisibleText(menus[1]), QStringLiteral("Правка"));
        QCOMPARE(VisibleText(menus[2]), QStringLiteral("Вид"));
        QVERIFY(menus[2]->menu());
        QCOMPARE(menus[2]->menu()->actions().size(), 1);
        QCOMPARE(VisibleText(menus[2]->menu()->actions()[0]), QStringLiteral("Купол в полёте"));
        QCOMPARE(menus[2]->menu()->actions()[0]->data().toInt(), 32804);
        menus.removeAt(2);
        menus.removeAt(1);
        QCOMPARE(VisibleText(menus[0]), QStringLiteral("Файл"));
        QCOMPARE(VisibleText(menus[1]), QStringLiteral("Помощь"));

        // One entry per item: its text and id, or "-" for a separator.
        const auto entries = [](QMenu *menu) {
            QStringList list;
            for (const QAction *a : menu->actions())
                list << (a->isSeparator()
                             ? QStringLiteral("-")
                             : VisibleText(a) + QLatin1Char(' ') + QString::number(a->data().toInt()));
            return list;
        };
        QVERIFY(menus[0]->menu());
        QVERIFY(menus[1]->menu());
        QCOMPARE(entries(menus[0]->menu()),
                 (QStringList{"Открыть... 32773", "Сохранить... 57603", "Очистить 57600", "-", "Опции 32781",
                              "-", "Печать... 57607", "-", "Выход 32774"}));
        QCOMPARE(entries(menus[1]->menu()), (QStringList{"Цвета 32780", "-", "О программе 32776"}));
        for (QMenu *m : {menus[0]->menu(), menus[1]->menu()})
            for (const QAction *a : m->actions())
                QVERIFY(a->isSeparator() || a->isEnabled());
    }

    void windowCannotBeResizedOrMaximised()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QVERIFY(!(dlg.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(dlg.windowFlags() & Qt::WindowSystemMenuHint);
        // Equal minimum and maximum sizes are what stops resizing, both by the user and through
        // resize().
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
        const QSize size = dlg.size();
        QCOMPARE(size.width(), 677);
        QCOMPARE(size.height(), 345 + dlg.Menu()->height());
        dlg.resize(size + QSize(200, 150));
        Settle();
        QCOMPARE(dlg.size(), size);
        QCOMPARE(dlg.Client()->size(), QSize(677, 345));
        // QRect::bottom() is the last row inside the menu bar, so the client area starts one row
        // further down, with no gap or overlap.
        QCOMPARE(dlg.Client()->geometry().top(), dlg.Menu()->geometry().bottom() + 1);
    }

    // First paint --------------------------------------------------------------------------------

    void paletteSamplePointsShowThePictureColours_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<COLORREF>("picture");
        for (const Swatch &s : kSwatches)
            QTest::newRow(s.code) << s.x << s.y << s.picture;
    }
    void paletteSamplePointsShowThePictureColours()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(COLORREF, picture);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QCOMPARE(dlg.Design().Surface().GetPixel(x, y), picture);
    }

    void paletteBlockIsTheLeftOfThePicture()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const QImage picture = QImage(QStringLiteral(":/palette.bmp")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(314, 59));
        int wrong = 0;
        for (int py = 0; py < 60; ++py) {
            for (int px = 0; px < 285; ++px) {
                // The block is one row taller than the picture; that row is white.
                const COLORREF expected =
                    py < picture.height() ? ColourFromPixel(picture.pixel(px, py)) : kWhite;
                wrong += dlg.Design().Surface().GetPixel(px + 10, py + 255) != expected ? 1 : 0;
            }
        }
        QCOMPARE(wrong, 0);
        // Right of the block and below it is the window, not the rest of the picture.
        QCOMPARE(dlg.Design().Surface().GetPixel(295, 271), kWindowColour);
        QCOMPARE(dlg.Design().Surface().GetPixel(100, 315), kWindowColour);
    }

    void drawingAreaHasARaisedFrame_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<COLORREF>("colour");
        QTest::newRow("left outer") << 10 << 100 << kEdgeLight;
        QTest::newRow("left inner") << 11 << 100 << kEdgeHighlight;
        QTest::newRow("top outer") << 300 << 33 << kEdgeLight;
        QTest::newRow("top inner") << 300 << 34 << kEdgeHighlight;
        QTest::newRow("right outer") << 551 << 100 << kEdgeDarkShadow;
        QTest::newRow("right inner") << 550 << 100 << kEdgeShadow;
        QTest::newRow("bottom outer") << 300 << 217 << kEdgeDarkShadow;
        QTest::newRow("bottom inner") << 300 << 216 << kEdgeShadow;
        QTest::newRow("top left corner") << 10 << 33 << kEdgeLight;
        QTest::newRow("bottom right corner") << 551 << 217 << kEdgeDarkShadow;
        QTest::newRow("inside, off the canopy") << 12 << 35 << kWindowColour;
        QTest::newRow("outside") << 9 << 100 << kWindowColour;
    }
    void drawingAreaHasARaisedFrame()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(COLORREF, colour);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const COLORREF shown = dlg.Design().Surface().GetPixel(x, y);
        QVERIFY(!IsBlackOrWhite(shown));
        QCOMPARE(shown, colour);
    }

    // Guards the constants the other tests compare with: were kWindowColour equal to kBlack, the
    // erase test could not tell its marked pixels from erased ones.
    void frameColoursAreNeitherBlackNorWhite()
    {
        for (const COLORREF c : {kWindowColour, kEdgeLight, kEdgeHighlight, kEdgeShadow, kEdgeDarkShadow})
            QVERIFY(!IsBlackOrWhite(c));
    }

    void swatchStartsWhiteWithAnEtchedFrameAndItsName()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const RasterSurface &s = dlg.Design().Surface();
        QCOMPARE(dlg.Design().ColourInHand(), kWhite);
        // Etched: shadow outside and highlight inside at the top left, the reverse at the bottom right.
        QCOMPARE(s.GetPixel(10, 240), kEdgeShadow);
        QCOMPARE(s.GetPixel(11, 240), kEdgeHighlight);
        QCOMPARE(s.GetPixel(150, 230), kEdgeShadow);
        QCOMPARE(s.GetPixel(150, 231), kEdgeHighlight);
        QCOMPARE(s.GetPixel(294, 240), kEdgeHighlight);
        QCOMPARE(s.GetPixel(293, 240), kEdgeShadow);
        QCOMPARE(s.GetPixel(150, 249), kEdgeHighlight);
        QCOMPARE(s.GetPixel(150, 248), kEdgeShadow);
        // Inside, white everywhere but under the name, which is centred and drawn in black (smoothed).
        int dark = 0, other = 0;
        for (int y = 232; y < 248; ++y) {
            for (int x = 12; x < 293; ++x) {
                const COLORREF c = s.GetPixel(x, y);
                if (x < 100 || x > 195) {
                    other += c != kWhite ? 1 : 0;
                } else if (RedOf(c) < 128 && GreenOf(c) < 128 && BlueOf(c) < 128) {
                    ++dark;
                }
            }
        }
        QCOMPARE(other, 0);
        QVERIFY(dark > 20);
    }

    void canopyIsDrawnOnTheFirstPaint_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<COLORREF>("colour");
        // The first point of the outline, and the seed of the top panel of cell 1.
        QTest::newRow("outline start") << kOriginX + 7 << kOriginY + 137 << kBlack;
        QTest::newRow("outline corner") << kOriginX + 526 << kOriginY + 71 << kBlack;
        QTest::newRow("1T seed") << kOriginX + 314 << kOriginY + 51 << kWhite;
        QTest::newRow("slider seed") << kOriginX + 444 << kOriginY + 170 << kWhite;
        QTest::newRow("slider band") << kOriginX + 485 << kOriginY + 152 << kWhite;
        QTest::newRow("slider outer edge") << kOriginX + 450 << kOriginY + 150 << kBlack;
    }
    void canopyIsDrawnOnTheFirstPaint()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(COLORREF, colour);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QCOMPARE(dlg.Design().Surface().GetPixel(x, y), colour);
    }

    void everySeedShowsWhiteAtStart()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const CCanopyView &view = *dlg.Design().Canopies().View(kSevenCell);
        QCOMPARE(view.PanelCount(), 32);
        for (int row = 0; row < view.PanelCount(); ++row) {
            QCOMPARE(ShownAt(dlg, SeedPoint(view, row)), kWhite);
            QCOMPARE(view.Panel(row).colour, kWhite);
        }
    }

    void legendHasAnEtchedFrameAndTwoTexts()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const RasterSurface &s = dlg.Design().Surface();
        QCOMPARE(s.GetPixel(300, 270), kEdgeShadow);
        QCOMPARE(s.GetPixel(301, 270), kEdgeHighlight);
        QCOMPARE(s.GetPixel(664, 270), kEdgeHighlight);
        QCOMPARE(s.GetPixel(663, 270), kEdgeShadow);
        QCOMPARE(s.GetPixel(500, 230), kEdgeShadow);
        QCOMPARE(s.GetPixel(500, 314), kEdgeHighlight);
        QCOMPARE(s.GetPixel(666, 270), kWindowColour);
        // Ink in the rows of each text: two lines from the top, three lines from 33 pixels lower.
        const auto inkRows = [&](int top, int bottom) {
            int rows = 0;
            for (int y = top; y < bottom; ++y) {
                bool ink = false;
                for (int x = 302; x < 663 && !ink; ++x) {
                    const COLORREF c = s.GetPixel(x, y);
                    ink = RedOf(c) < 128 && GreenOf(c) < 128 && BlueOf(c) < 128;
                }
                rows += ink ? 1 : 0;
            }
            return rows;
        };
        QVERIFY(inkRows(230, 263) > 8);
        QVERIFY(inkRows(263, 313) > 12);
        // The block left of the frame is the window's.
        QCOMPARE(s.GetPixel(297, 240), kWindowColour);
    }

    void repeatedPaintsDrawTheSamePixels()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const RasterSurface &s = dlg.Design().Surface();
        const std::vector<std::uint32_t> first(s.Bits(), s.Bits() + s.Width() * s.Height());
        for (int i = 0; i < 3; ++i) {
            QEvent activation(QEvent::ActivationChange);
            QCoreApplication::sendEvent(&dlg, &activation);
            Settle();
            dlg.Client()->repaint();
        }
        const std::vector<std::uint32_t> again(s.Bits(), s.Bits() + s.Width() * s.Height());
        QVERIFY(again == first);
    }

    void repaintsFromAnErasedBackground_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::newRow("activation") << 0;
        QTest::newRow("tab change") << 1;
        QTest::newRow("Clear") << 2;
    }
    void repaintsFromAnErasedBackground()
    {
        QFETCH(int, trigger);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        // Pixels that no paint step draws: only the erase gives them the window colour again.
        const QPoint corners[] = {QPoint(670, 3), QPoint(3, 340), QPoint(670, 340)};
        for (const QPoint p : corners)
            dlg.Design().Surface().SetPixel(p.x(), p.y(), kBlack);
        Settle();
        dlg.Client()->repaint();
        for (const QPoint p : corners)
            QCOMPARE(ShownAt(dlg, p), kBlack);
        if (trigger == 0) {
            QEvent activation(QEvent::ActivationChange);
            QCoreApplication::sendEvent(&dlg, &activation);
        } else if (trigger == 1) {
            ClickTab(dlg, kNineCell);
        } else {
            ClickButton(dlg, 1005);
        }
        Settle();
        for (const QPoint p : corners)
            QCOMPARE(ShownAt(dlg, p), kWindowColour);
    }

    void theWidgetShowsTheSurface()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const QImage shown = dlg.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(677, 345));
        // Sample the painted areas; the child controls cover the rest.
        for (const QPoint p : {QPoint(26, 271), QPoint(196, 300), QPoint(20, 240), QPoint(324, 64),
                               QPoint(kOriginX + 7, kOriginY + 137), QPoint(10, 100), QPoint(400, 280)})
            QCOMPARE(ColourFromPixel(shown.pixel(p)), dlg.Design().Surface().GetPixel(p.x(), p.y()));
    }
};

// QTEST_MAIN supplies a main() with the QApplication that widgets need. The .moc include has to
// follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
