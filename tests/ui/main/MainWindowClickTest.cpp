#include "MainWindowHarness.h"
#include "app/ClientArea.h"
#include "model/WindowColours.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWheelEvent>

using namespace harness;

namespace {

// A copy of the window surface's pixels, to tell whether a release drew anything.
QImage Pixels(const RasterSurface &s)
{
    // A QImage made over a buffer only refers to it, so without the copy an earlier picture would
    // change along with the surface and comparisons of before and after would always agree. The
    // row length is passed because it need not equal width times four.
    return QImage(reinterpret_cast<const uchar *>(s.Bits()), s.Width(), s.Height(), s.BytesPerLine(),
                  QImage::Format_RGB32)
        .copy();
}

// Covers x 10 to 551 and y 33 to 217, so the swatch, palette and legend below cannot disturb a
// comparison of the canopy.
QImage DrawingArea(const RasterSurface &s)
{
    return Pixels(s).copy(10, 33, 542, 185);
}

// The names of the panels of `kind` whose table colour is `colour`, and of those whose seed shows it.
QStringList PanelsInTable(CMainDlg &dlg, CanopyKind kind, COLORREF colour)
{
    QStringList names;
    const CCanopyView &view = *dlg.Design().Canopies().View(kind);
    for (int row = 0; row < view.PanelCount(); ++row)
        if (view.Panel(row).colour == colour)
            names << QString::fromLatin1(view.Panel(row).name);
    return names;
}
QStringList PanelsOnScreen(CMainDlg &dlg, CanopyKind kind, COLORREF colour)
{
    QStringList names;
    const CCanopyView &view = *dlg.Design().Canopies().View(kind);
    for (int row = 0; row < view.PanelCount(); ++row)
        if (ShownAt(dlg, SeedPoint(view, row)) == colour)
            names << QString::fromLatin1(view.Panel(row).name);
    return names;
}

} // namespace

class MainWindowClickTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RestorePaletteDefaults(); }
    // FabricPalette outlives the window that sampled it, so each test and each data row has to
    // start again from the defaults.
    void init() { RestorePaletteDefaults(); }

    void firstReleaseAnywhereSamplesThePalette_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::newRow("left of the drawing area") << QPoint(5, 100);
        QTest::newRow("on x = 10") << QPoint(10, 300);
        QTest::newRow("legend") << QPoint(400, 280);
        QTest::newRow("canopy") << QPoint(324, 64);
        QTest::newRow("palette") << QPoint(196, 300);
    }
    void firstReleaseAnywhereSamplesThePalette()
    {
        QFETCH(QPoint, point);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QVERIFY(!dlg.Design().PaletteSampled());
        // Before sampling the rows hold their defaults, which the picture does not show.
        QCOMPARE(FabricPalette[16].colour, MakeColour(255, 0, 0));
        Click(dlg, point);
        QVERIFY(dlg.Design().PaletteSampled());
        for (int i = 0; i < kPaletteRows; ++i)
            QCOMPARE(FabricPalette[i].colour, kSwatches[i].picture);
        QCOMPARE(FabricPalette[kPaletteRows].colour, CLR_INVALID);
        QVERIFY(dialogs.asked.empty());
    }

    void samplingPaintsAPendingPaintFirst()
    {
        // A window that has never painted: the palette is read off what its paint shows, which the
        // design has drawn before any paint.
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QCOMPARE(dlg.Design().Surface().GetPixel(196, 300), PictureColour("RED"));
        dlg.OnLButtonUp(5, 5);
        QVERIFY(dlg.Design().PaletteSampled());
        for (int i = 0; i < kPaletteRows; ++i)
            QCOMPARE(FabricPalette[i].colour, kSwatches[i].picture);
    }

    void otherButtonsDoNothing_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void otherButtonsDoNothing()
    {
        QFETCH(int, button);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const QImage before = Pixels(dlg.Design().Surface());
        for (const QPoint p : {SwatchPoint("RED"), SeedPoint(dlg, kSevenCell, "1T")})
            QTest::mouseClick(dlg.Client(), Qt::MouseButton(button), Qt::NoModifier, p);
        QVERIFY(!dlg.Design().PaletteSampled());
        QCOMPARE(dlg.Design().ColourInHand(), kWhite);
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        QCOMPARE(Pixels(dlg.Design().Surface()), before);
    }

    void sampledPaletteStaysWhenThePictureChanges()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Click(dlg, 5, 5);
        QVERIFY(dlg.Design().PaletteSampled());
        // Sampling happens once: a later release reads the colours in hand, not the table.
        dlg.Design().Surface().SetPixel(196, 300, MakeColour(1, 2, 3));
        Click(dlg, 196, 300);
        QCOMPARE(dlg.Design().ColourInHand(), MakeColour(1, 2, 3));
        QCOMPARE(FabricPalette[16].colour, PictureColour("RED"));
    }

    void fillColoursThePanelOrItsCell_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("matchRibs");
        QTest::addColumn<QStringList>("coloured");
        const QStringList sevenCell1{"1T", "1B", " 7R", " 8R", " 9R"};
        const QStringList nineCell1{"1T", "1B", " 9R", "10R", "11R"};
        QTest::newRow("7: top panel alone") << 0 << "1T" << false << QStringList{"1T"};
        QTest::newRow("7: rib alone") << 0 << " 8R" << false << QStringList{" 8R"};
        QTest::newRow("7: top panel, its cell") << 0 << "1T" << true << sevenCell1;
        QTest::newRow("7: bottom panel, its cell") << 0 << "1B" << true << sevenCell1;
        QTest::newRow("7: rib, its cell") << 0 << " 8R" << true << sevenCell1;
        QTest::newRow("7: last rib of cell 6") << 0 << " 2R" << true << QStringList{"6T", "6B", " 1R", " 2R"};
        QTest::newRow("7: stabilizer") << 0 << "1S" << true << QStringList{"1S"};
        QTest::newRow("7: slider") << 0 << "SL" << true << QStringList{"SL"};
        QTest::newRow("9: top panel alone") << 1 << "1T" << false << QStringList{"1T"};
        QTest::newRow("9: top panel, its cell") << 1 << "1T" << true << nineCell1;
        QTest::newRow("9: rib, its cell") << 1 << "10R" << true << nineCell1;
        QTest::newRow("9: outer cell") << 1 << "19R" << true << QStringList{"9T", "9B", "18R", "19R"};
        QTest::newRow("9: stabilizer") << 1 << "2S" << true << QStringList{"2S"};
    }
    void fillColoursThePanelOrItsCell()
    {
        QFETCH(int, kind);
        QFETCH(QString, panel);
        QFETCH(bool, matchRibs);
        QFETCH(QStringList, coloured);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        if (kind != kSevenCell)
            ClickTab(dlg, kind);
        QCOMPARE(dlg.CurrentKind(), kind);
        if (matchRibs)
            ClickMatchRibs(dlg);
        QCOMPARE(dlg.Design().MatchRibs(), matchRibs);
        QCOMPARE(MatchRibsBox(dlg)->isChecked(), matchRibs);

        Click(dlg, SwatchPoint("RED"));
        const COLORREF red = PictureColour("RED");
        QCOMPARE(dlg.Design().ColourInHand(), red);
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        Click(dlg, SeedPoint(dlg, kind, panel.toLatin1().constData()));

        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        coloured.sort();
        QStringList onScreen = PanelsOnScreen(dlg, kind, red);
        QStringList inTable = PanelsInTable(dlg, kind, red);
        onScreen.sort();
        inTable.sort();
        QCOMPARE(onScreen, coloured);
        // The table follows the screen after every accepted click.
        QCOMPARE(inTable, coloured);
        const int panels = dlg.Design().Canopies().View(kind)->PanelCount();
        QCOMPARE(PanelsInTable(dlg, kind, kWhite).size(), panels - coloured.size());
        QCOMPARE(PanelsOnScreen(dlg, kind, kWhite).size(), panels - coloured.size());
        const CanopyKind other = 1 - kind;
        QCOMPARE(PanelsInTable(dlg, other, kWhite).size(), dlg.Design().Canopies().View(other)->PanelCount());
        // What the window shows after its next paint is what the click drew.
        const QImage drawn = DrawingArea(dlg.Design().Surface());
        dlg.Client()->repaint();
        QCOMPARE(DrawingArea(dlg.Design().Surface()), drawn);
    }

    void secondFillOfTheCellFromAnotherPanelKeepsTableAndScreenEqual()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        ClickMatchRibs(dlg);
        Colour(dlg, "RED", " 8R");
        // Filling the top panel of the same cell again spreads the new colour over the cell once more.
        Colour(dlg, "YEL", "1T");
        QStringList cell{"1T", "1B", " 7R", " 8R", " 9R"};
        cell.sort();
        QStringList onScreen = PanelsOnScreen(dlg, kSevenCell, PictureColour("YEL"));
        QStringList inTable = PanelsInTable(dlg, kSevenCell, PictureColour("YEL"));
        onScreen.sort();
        inTable.sort();
        QCOMPARE(onScreen, cell);
        QCOMPARE(inTable, cell);
        // No red may be left over: a panel the second fill missed would still hold the first
        // colour here.
        QVERIFY(PanelsInTable(dlg, kSevenCell, PictureColour("RED")).isEmpty());
    }

    void refusedReleasesChangeNothing_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::newRow("x = 10") << QPoint(10, 100);
        QTest::newRow("x = 552") << QPoint(552, 100);
        QTest::newRow("y = 33") << QPoint(300, 33);
        QTest::newRow("y = 218") << QPoint(300, 218);
        QTest::newRow("inner frame column") << QPoint(11, 100);
        QTest::newRow("background in the drawing area") << QPoint(20, 40);
        QTest::newRow("background above the slider") << QPoint(kOriginX + 447, kOriginY + 147);
        QTest::newRow("slider band") << QPoint(kOriginX + 411, kOriginY + 170);
        QTest::newRow("below the drawing area") << QPoint(400, 222);
    }
    void refusedReleasesChangeNothing()
    {
        QFETCH(QPoint, point);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Click(dlg, SwatchPoint("RED"));
        dlg.Client()->repaint();
        const QImage before = Pixels(dlg.Design().Surface());
        Click(dlg, point);
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.Design().ColourInHand(), PictureColour("RED"));
        QCOMPARE(Pixels(dlg.Design().Surface()), before);
        QCOMPARE(PanelsInTable(dlg, kSevenCell, kWhite).size(), 32);
        dlg.Client()->repaint();
        QCOMPARE(Pixels(dlg.Design().Surface()), before);
    }

    void paletteReleases_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("taken"); // the code now in hand; "" keeps yellow, "WHT" takes white
        QTest::newRow("red swatch") << QPoint(196, 300) << "RED";
        QTest::newRow("first swatch") << QPoint(26, 271) << "BBY";
        QTest::newRow("last swatch") << QPoint(279, 300) << "ORN";
        QTest::newRow("right edge x = 295") << QPoint(295, 271) << "";
        QTest::newRow("top edge y = 255") << QPoint(100, 255) << "";
        QTest::newRow("bottom edge y = 315") << QPoint(100, 315) << "";
        QTest::newRow("last column x = 294") << QPoint(294, 271) << "";
        QTest::newRow("ground between columns") << QPoint(40, 271) << "";
        QTest::newRow("ground between rows") << QPoint(100, 284) << "";
        QTest::newRow("ground above the white swatch") << QPoint(50, 285) << "";
        QTest::newRow("white swatch, x = 41") << QPoint(41, 300) << "";
        QTest::newRow("ground right of the white swatch") << QPoint(67, 300) << "";
        QTest::newRow("white swatch") << QPoint(50, 300) << "WHT";
        QTest::newRow("white swatch, top left") << QPoint(42, 286) << "WHT";
        QTest::newRow("white swatch, bottom right") << QPoint(66, 314) << "WHT";
        QTest::newRow("white sample point") << QPoint(53, 300) << "WHT";
    }
    void paletteReleases()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, taken);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Click(dlg, SwatchPoint("YEL"));
        QCOMPARE(dlg.Design().ColourInHand(), PictureColour("YEL"));
        Click(dlg, point);
        const COLORREF expected = taken.isEmpty() ? PictureColour("YEL") : PictureColour(qPrintable(taken));
        QCOMPARE(dlg.Design().ColourInHand(), expected);
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        Settle();
        dlg.Client()->repaint();
        QCOMPARE(dlg.Design().Surface().GetPixel(20, 240), expected);
        QCOMPARE(dlg.Design().Surface().GetPixel(280, 245), expected);
    }

    void swatchShowsTheColourInHandWithItsNameInTheInverseColour()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Click(dlg, SwatchPoint("NBL"));
        Settle();
        dlg.Client()->repaint();
        const COLORREF navy = PictureColour("NBL");
        QCOMPARE(dlg.Design().ColourInHand(), navy);
        const RasterSurface &s = dlg.Design().Surface();
        // Light text on the dark fill, centred; the fill elsewhere.
        int light = 0, other = 0;
        for (int y = 232; y < 248; ++y) {
            for (int x = 12; x < 293; ++x) {
                const COLORREF c = s.GetPixel(x, y);
                if (x < 90 || x > 205)
                    other += c != navy ? 1 : 0;
                else
                    light += GreenOf(c) > 128 && RedOf(c) > 128 ? 1 : 0;
            }
        }
        QCOMPARE(other, 0);
        QVERIFY(light > 20);
        QCOMPARE(s.GetPixel(10, 240), kEdgeShadow);
        QCOMPARE(s.GetPixel(294, 240), kEdgeHighlight);
    }

    void groundReleaseStillRepaintsTheSwatch()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Click(dlg, SwatchPoint("RED"));
        Settle();
        dlg.Client()->repaint();
        // A paint nobody asked for leaves the surface as it is; a repaint of the swatch restores it.
        dlg.Design().Surface().SetPixel(20, 240, kBlack);
        dlg.Client()->repaint();
        QCOMPARE(dlg.Design().Surface().GetPixel(20, 240), kBlack);
        Click(dlg, 40, 271);
        Settle();
        dlg.Client()->repaint();
        QCOMPARE(dlg.Design().Surface().GetPixel(20, 240), PictureColour("RED"));
    }

    void swatchAndLegendPaintAsANewWindowDoes()
    {
        // The swatch and the legend are kept between paints: after colours come and go, a paint of the
        // whole erased window equals that of a window that only ever had the last colour.
        const auto erasedPaint = [](CMainDlg &dlg) {
            dlg.Design().Surface().FillRect({0, 0, 677, 345}, kBlack);
            static_cast<ClientArea *>(dlg.Client())->Invalidate({0, 0, 677, 345}, true);
            dlg.Client()->repaint();
            return Pixels(dlg.Design().Surface()).copy(0, 225, 677, 95);
        };
        ScriptedDialogs dialogs;
        CMainDlg used(dialogs);
        QVERIFY(Show(used));
        for (const char *code : {"RED", "NBL"}) {
            Click(used, SwatchPoint(code));
            Settle();
            erasedPaint(used);
        }
        CMainDlg fresh(dialogs);
        QVERIFY(Show(fresh));
        Click(fresh, SwatchPoint("NBL"));
        Settle();
        QCOMPARE(erasedPaint(used), erasedPaint(fresh));
        QCOMPARE(used.Design().Surface().GetPixel(20, 240), PictureColour("NBL"));
    }

    void unmatchedColourInHandShowsTheFirstRowsName()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Click(dlg, 5, 5);
        // A colour that matches no row, put under a release in the picture.
        const COLORREF odd = MakeColour(128, 255, 128);
        dlg.Design().Surface().SetPixel(100, 271, odd);
        Click(dlg, 100, 271);
        QCOMPARE(dlg.Design().ColourInHand(), odd);
        QCOMPARE(FindPaletteIndex(odd), -1);
        Settle();
        dlg.Client()->repaint();
        const QImage unmatched = Pixels(dlg.Design().Surface()).copy(12, 232, 281, 16);
        // The name drawn is row 0's: the same letters as for blackberry, in the same place.
        Click(dlg, SwatchPoint("BBY"));
        Settle();
        dlg.Client()->repaint();
        const QImage blackberry = Pixels(dlg.Design().Surface()).copy(12, 232, 281, 16);
        int differentShape = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 281; ++x) {
                const bool textThere = ColourFromPixel(unmatched.pixel(x, y)) != odd;
                const bool textHere = ColourFromPixel(blackberry.pixel(x, y)) != PictureColour("BBY");
                differentShape += textThere != textHere ? 1 : 0;
            }
        QCOMPARE(differentShape, 0);
    }

    void clearResetsOnlyTheShownKind_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("button 1005") << false;
        QTest::newRow("menu item 57600") << true;
    }
    void clearResetsOnlyTheShownKind()
    {
        QFETCH(bool, fromMenu);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        ClickMatchRibs(dlg);
        Colour(dlg, "RED", "1T");
        ClickTab(dlg, kNineCell);
        Colour(dlg, "GOL", "5T");
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        const COLORREF red = PictureColour("RED");
        const COLORREF gold = PictureColour("GOL");
        QCOMPARE(PanelsInTable(dlg, kNineCell, gold).size(), 4);

        if (fromMenu)
            MenuItem(dlg, 57600)->trigger();
        else
            ClickButton(dlg, 1005);
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.CurrentKind(), kNineCell);
        QCOMPARE(PanelsInTable(dlg, kNineCell, kWhite).size(), 40);
        QCOMPARE(PanelsInTable(dlg, kSevenCell, red).size(), 5);
        QCOMPARE(dlg.Design().ColourInHand(), gold);
        QVERIFY(dlg.Design().MatchRibs());
        Settle();
        dlg.Client()->repaint();
        QCOMPARE(PanelsOnScreen(dlg, kNineCell, kWhite).size(), 40);

        ClickTab(dlg, kSevenCell);
        dlg.Client()->repaint();
        QCOMPARE(PanelsOnScreen(dlg, kSevenCell, red).size(), 5);
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
    }

    void tabsKeepEachKindsColours()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "2T");
        const QImage sevenCell = DrawingArea(dlg.Design().Surface());
        ClickTab(dlg, kNineCell);
        dlg.Client()->repaint();
        QCOMPARE(dlg.CurrentKind(), kNineCell);
        QVERIFY(DrawingArea(dlg.Design().Surface()) != sevenCell);
        QCOMPARE(PanelsOnScreen(dlg, kNineCell, kWhite).size(), 40);
        Colour(dlg, "JAD", "SL");
        const QImage nineCell = DrawingArea(dlg.Design().Surface());

        ClickTab(dlg, kSevenCell);
        dlg.Client()->repaint();
        QCOMPARE(DrawingArea(dlg.Design().Surface()), sevenCell);
        QCOMPARE(PanelsOnScreen(dlg, kSevenCell, PictureColour("RED")), QStringList{"2T"});
        ClickTab(dlg, kNineCell);
        dlg.Client()->repaint();
        QCOMPARE(DrawingArea(dlg.Design().Surface()), nineCell);
        QCOMPARE(PanelColour(dlg, kNineCell, "SL"), PictureColour("JAD"));
        QCOMPARE(PanelColour(dlg, kSevenCell, "2T"), PictureColour("RED"));
    }

    // The tabs change by a click or the keyboard; the wheel over them, either way, changes nothing.
    void theWheelOverTheTabsKeepsTheKind()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QTabBar *tabs = dlg.TabCtrl();
        for (const int kind : {kSevenCell, kNineCell}) {
            ClickTab(dlg, kind);
            // With two tabs, each has a neighbour on one side only, so both wheel directions are
            // tried on both tabs to cover the moves that would be possible.
            for (const int delta : {-120, 120, -120}) {
                const QPointF at = tabs->tabRect(0).center();
                QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                // Delivers the event straight to the tab bar and returns once it is handled, so
                // the result does not depend on where the real pointer is.
                QApplication::sendEvent(tabs, &wheel);
                Settle();
                QCOMPARE(dlg.CurrentKind(), kind);
            }
        }
        // The loop ends on the nine-cell tab, so the Left key has a tab to go to. It shows that
        // the bar still answers the keyboard.
        QTest::keyClick(tabs, Qt::Key_Left);
        QCOMPARE(dlg.CurrentKind(), kSevenCell);
    }

    void tabSwitchLeavesModified_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::newRow("unmodified") << false;
        QTest::newRow("modified") << true;
    }
    void tabSwitchLeavesModified()
    {
        QFETCH(bool, filled);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        if (filled)
            Colour(dlg, "RED", "2T");
        for (const int tab : {1, 0, 1}) {
            ClickTab(dlg, tab);
            QCOMPARE(dlg.CurrentKind(), tab);
            QCOMPARE(!dlg.Design().UnsavedKinds().empty(), filled);
        }
    }

    void checkBoxTogglesTheFlagAndRecoloursNothing()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        QCOMPARE(PanelsInTable(dlg, kSevenCell, PictureColour("RED")), QStringList{"1T"});
        const QImage drawn = DrawingArea(dlg.Design().Surface());
        for (const bool on : {true, false, true}) {
            ClickMatchRibs(dlg);
            QCOMPARE(dlg.Design().MatchRibs(), on);
            QCOMPARE(MatchRibsBox(dlg)->isChecked(), on);
            Settle();
            dlg.Client()->repaint();
            QCOMPARE(DrawingArea(dlg.Design().Surface()), drawn);
            QCOMPARE(PanelsInTable(dlg, kSevenCell, PictureColour("RED")), QStringList{"1T"});
            QVERIFY(!dlg.Design().UnsavedKinds().empty());
        }
        // Only the next fill follows the flag.
        Colour(dlg, "YEL", "2B");
        QCOMPARE(PanelsInTable(dlg, kSevenCell, PictureColour("YEL")).size(), 4);
        QCOMPARE(PanelsInTable(dlg, kSevenCell, PictureColour("RED")), QStringList{"1T"});
    }
};

QTEST_MAIN(MainWindowClickTest)
#include "MainWindowClickTest.moc"
