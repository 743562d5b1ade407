#include "MainWindowHarness.h"
#include "ProgramRun.h"
#include "app/DialogGeometry.h"
#include "app/MainApp.h"
#include "engine/PanelMap.h"
#include "model/KeyboardFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QTimer>

#include <functional>
#include <vector>

using namespace harness;
using Kind = ScriptedDialogs::Kind;

namespace {

// What a screen reader reads of the widget's focused item: its name, or a note that none is focused.
QString FocusedItemOf(QWidget *widget)
{
    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(widget);
    QAccessibleInterface *item = area ? area->focusChild() : nullptr;
    if (!item)
        return QStringLiteral("(none)");
    const QString name = item->text(QAccessible::Name);
    return item->state().focused && item->role() == QAccessible::ListItem
               ? name
               : QStringLiteral("(not focused) ") + name;
}

QString Focused()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, key, modifiers);
        Settle();
    }
}

// Tabs until the widget named `name` has the focus; at most once round the window's nine stops.
void TabTo(const QString &name)
{
    for (int i = 0; i < 9 && Focused() != name; ++i)
        Key(Qt::Key_Tab);
    QCOMPARE(Focused(), name);
}

// The client area as the screen shows it: the design's surface and whatever is painted over it.
QImage OnScreen(CMainDlg &dlg)
{
    return dlg.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The image with the rectangle blacked out.
QImage OutsideOf(QImage image, const QRect &rect)
{
    QPainter(&image).fillRect(rect, Qt::black);
    return image;
}

QImage WholeSurface(CMainDlg &dlg)
{
    RasterSurface &s = dlg.Design().Surface();
    return QImage(reinterpret_cast<const uchar *>(s.Bits()), s.Width(), s.Height(), s.BytesPerLine(),
                  QImage::Format_RGB32)
        .copy();
}

// What the design holds after a step, with the screen's drawing area.
struct Result {
    QByteArray bytes;
    QImage picture;
};

// RED on 3T by the mouse, with the flags given, on a window of its own.
Result ClickedRedOn3T(bool ribs, bool mirror)
{
    RestorePaletteDefaults();
    ScriptedDialogs dialogs;
    CMainDlg dlg(dialogs);
    if (!Show(dlg))
        return {};
    if (ribs)
        ClickMatchRibs(dlg);
    if (mirror)
        MenuItem(dlg, kCmdMirror)->trigger();
    Colour(dlg, "RED", "3T");
    return {Encoded(dlg), DrawingArea(dlg)};
}

} // namespace

// The canopy and the palette from the keyboard, in the program's own run: the focus reaches them after
// the controls, the arrows move it, Space and Enter click the focused swatch or panel.
class KeyboardColouringTest : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardColouringTest(CMainApp &app) : app(app) {}

private:
    // Runs the program with `script` once its window is up and active; the script ends the run, or a
    // close request ends it once the script returns. False when the window never showed.
    bool Run(ScriptedDialogs &dialogs, const std::function<void(CMainDlg &)> &script)
    {
        return RunProgram(app, dialogs, script, true);
    }

    CMainApp &app;

private slots:
    void init() { RestorePaletteDefaults(); }

    void keysColourAsTheClickOnTheSeedDoes_data()
    {
        QTest::addColumn<bool>("ribs");
        QTest::addColumn<bool>("mirror");
        QTest::newRow("plain") << false << false;
        QTest::newRow("ribs") << true << false;
        QTest::newRow("mirror") << false << true;
        QTest::newRow("ribs and mirror") << true << true;
    }
    void keysColourAsTheClickOnTheSeedDoes()
    {
        QFETCH(bool, ribs);
        QFETCH(bool, mirror);
        ScriptedDialogs dialogs;
        dialogs.yesNo = {false};
        Result keyed, undone, redone;
        QByteArray white;
        QImage surfaceFocused, surfaceLeft;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            white = Encoded(dlg);
            QCOMPARE(Focused(), QStringLiteral("1001"));
            if (ribs) {
                TabTo(QStringLiteral("1033"));
                Key(Qt::Key_Space);
                QVERIFY(dlg.Design().MatchRibs());
            }
            if (mirror)
                MenuItem(dlg, kCmdMirror)->trigger();
            // The palette opens on the fabric in hand, white, the second of the lower row; RED is five
            // to the right of it.
            TabTo(QStringLiteral("palette"));
            Key(Qt::Key_Up);
            Key(Qt::Key_Down);
            Key(Qt::Key_Right, Qt::NoModifier, 5);
            Key(Qt::Key_Space);
            QCOMPARE(dlg.Design().ColourInHand(), PictureColour("RED"));
            QVERIFY(dlg.Design().PaletteSampled());
            QVERIFY(dlg.Design().UnsavedKinds().empty());
            // The canopy stands before the palette; its focus starts on the first top panel, 1T, and
            // cell 3 is two to the right, over the rib between.
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focused(), QStringLiteral("canopy"));
            Key(Qt::Key_Right, Qt::NoModifier, 2);
            Key(Qt::Key_Space);
            Settle();
            keyed = {Encoded(dlg), DrawingArea(dlg)};
            surfaceFocused = WholeSurface(dlg);
            Key(Qt::Key_Tab);
            QCOMPARE(Focused(), QStringLiteral("palette"));
            Settle();
            surfaceLeft = WholeSurface(dlg);
            QTest::keySequence(&dlg, QKeySequence(QKeySequence::Undo));
            Settle();
            undone = {Encoded(dlg), DrawingArea(dlg)};
            QTest::keySequence(&dlg, QKeySequence(Qt::CTRL | Qt::Key_Y));
            Settle();
            redone = {Encoded(dlg), DrawingArea(dlg)};
            MenuItem(dlg, kCmdExit)->trigger();
        }));
        QCOMPARE(dialogs.Count(Kind::YesNo), 1);

        const Result clicked = ClickedRedOn3T(ribs, mirror);
        QVERIFY(clicked.bytes.contains("\r\n3T: RED\r\n"));
        // The mirror of cell 3 is cell 2, on the other side of the middle cell.
        QCOMPARE(clicked.bytes.contains("\r\n2T: RED\r\n"), mirror);
        QCOMPARE(clicked.bytes.contains("\r\n3B: RED\r\n"), ribs);
        QCOMPARE(keyed.bytes, clicked.bytes);
        QCOMPARE(keyed.picture, clicked.picture);
        // The mark is no part of the surface the fills read.
        QCOMPARE(surfaceFocused, surfaceLeft);
        QCOMPARE(undone.bytes, white);
        QCOMPARE(redone.bytes, clicked.bytes);
        QCOMPARE(redone.picture, clicked.picture);
    }

    // The mark is drawn on the screen over the surface, only where the focused panel lies, in black and
    // white; the surface and the design do not change while it comes and goes.
    void theMarkShowsOnTheScreenAndNeverOnTheSurface()
    {
        ScriptedDialogs dialogs;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            Colour(dlg, "NBL", "3T");
            dlg.Client()->repaint();
            const QByteArray bytes = Encoded(dlg);
            const QImage surface = WholeSurface(dlg);
            const QImage unmarked = OnScreen(dlg);

            TabTo(QStringLiteral("canopy"));
            Key(Qt::Key_Right, Qt::NoModifier, 2);
            const QImage marked = OnScreen(dlg);
            QCOMPARE(WholeSurface(dlg), surface);
            QCOMPARE(Encoded(dlg), bytes);
            const CPanelMap &map = dlg.Design().PanelMap(kSevenCell);
            const int row = FindRowNamed(*dlg.Design().Canopies().View(kSevenCell), "3T");
            int black = 0, white = 0;
            for (int y = 0; y < surface.height(); ++y)
                for (int x = 0; x < surface.width(); ++x) {
                    if (marked.pixel(x, y) == unmarked.pixel(x, y))
                        continue;
                    QVERIFY2(OnPanelMark(map, row, x, y), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                    black += marked.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
                    white += marked.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
                }
            // On navy blue both colours of the mark show.
            QVERIFY(black > 20);
            QVERIFY(white > 20);

            // The palette's mark goes round the swatch in hand, apart from the canopy's.
            Key(Qt::Key_Tab);
            QCOMPARE(Focused(), QStringLiteral("palette"));
            const QImage onPalette = OnScreen(dlg);
            QCOMPARE(onPalette.copy(ToQRect(kDrawRect)), unmarked.copy(ToQRect(kDrawRect)));
            const Rect swatch = SwatchBounds(15);
            int changed = 0;
            for (int y = kPaletteRect.top; y < kPaletteRect.bottom; ++y)
                for (int x = kPaletteRect.left; x < kPaletteRect.right; ++x)
                    if (onPalette.pixel(x, y) != unmarked.pixel(x, y)) {
                        ++changed;
                        QVERIFY(swatch.left - 2 <= x && x < swatch.right + 2 && swatch.top - 2 <= y &&
                                y < swatch.bottom + 2);
                    }
            QVERIFY(changed > 0);
            QCOMPARE(WholeSurface(dlg), surface);

            Key(Qt::Key_Tab);
            QCOMPARE(Focused(), QStringLiteral("1001"));
            // The tab control shows a focus of its own now; nothing else differs from the start.
            QCOMPARE(OutsideOf(OnScreen(dlg), dlg.TabCtrl()->geometry()),
                     OutsideOf(unmarked, dlg.TabCtrl()->geometry()));
            MenuItem(dlg, kCmdExit)->trigger();
        }));
    }

    // Space and Enter belong to the canopy and the palette while they hold the focus; Esc still ends
    // the run, through the save prompt.
    void enterPicksWhereTheFocusIsAndEscStillEnds()
    {
        ScriptedDialogs dialogs;
        dialogs.yesNo = {false};
        bool visibleAfterEnter = false, visibleAfterEsc = true;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            TabTo(QStringLiteral("palette"));
            Key(Qt::Key_Left);
            Key(Qt::Key_Return);
            QCOMPARE(dlg.Design().ColourInHand(), PictureColour("JAD"));
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
            Key(Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), PictureColour("JAD"));
            visibleAfterEnter = dlg.isVisible();
            QCOMPARE(dialogs.Count(Kind::YesNo), 0);
            Key(Qt::Key_Escape);
            visibleAfterEsc = dlg.isVisible();
        }));
        QVERIFY(visibleAfterEnter);
        QVERIFY(!visibleAfterEsc);
        QCOMPARE(dialogs.Count(Kind::YesNo), 1);
    }

    // What screen readers find of the canopy and the palette: a list of panels or swatches whose focused
    // item is named with the tooltip's text, and which follows the arrows and the fills. (The events
    // that tell them of each move are heard through AT-SPI in the end-to-end tests.)
    void screenReadersFindTheFocusedSwatchAndPanel()
    {
        ScriptedDialogs dialogs;
        dialogs.yesNo = {false};
        QStringList heard;
        QString tipOf3T;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            QWidget *palette = dlg.findChild<QWidget *>(QStringLiteral("palette"));
            QWidget *canopy = dlg.findChild<QWidget *>(QStringLiteral("canopy"));
            QVERIFY(palette && canopy);
            QCOMPARE(FocusedItemOf(canopy), QStringLiteral("(none)"));
            TabTo(QStringLiteral("palette"));
            heard << FocusedItemOf(palette);
            Key(Qt::Key_Right, Qt::NoModifier, 5);
            heard << FocusedItemOf(palette);
            Key(Qt::Key_Space);
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(FocusedItemOf(palette), QStringLiteral("(none)"));
            heard << FocusedItemOf(canopy);
            Key(Qt::Key_Right, Qt::NoModifier, 2);
            heard << FocusedItemOf(canopy);
            Key(Qt::Key_Space);
            heard << FocusedItemOf(canopy);
            tipOf3T = dlg.ToolTipAt(SeedPoint(dlg, kSevenCell, "3T"));

            QAccessibleInterface *list = QAccessible::queryAccessibleInterface(canopy);
            QCOMPARE(list->role(), QAccessible::List);
            QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Рисунок купола"));
            QCOMPARE(list->childCount(), 32);
            const int row = FindRowNamed(*dlg.Design().Canopies().View(kSevenCell), "3T");
            QCOMPARE(list->indexOfChild(list->focusChild()), row);
            QCOMPARE(list->child(row), list->focusChild());
            QCOMPARE(list->child(row)->parent(), list);
            // A screen reader that follows the pointer finds the panel under it.
            const QPoint seed = dlg.Client()->mapToGlobal(SeedPoint(dlg, kSevenCell, "3T"));
            QCOMPARE(list->childAt(seed.x(), seed.y()), list->child(row));
            QVERIFY(list->child(row)->rect().contains(seed));
            QCOMPARE(QAccessible::queryAccessibleInterface(palette)->childCount(), 20);
            QCOMPARE(QAccessible::queryAccessibleInterface(palette)->text(QAccessible::Name),
                     QStringLiteral("Палитра тканей"));
            // On the nine-cell canopy the list holds its panels.
            QTest::keySequence(&dlg, QKeySequence(QKeySequence::Undo));
            ClickTab(dlg, kNineCell);
            QCOMPARE(list->childCount(), 40);
        }));
        QCOMPARE(heard, (QStringList{QStringLiteral("WHT, белый"), QStringLiteral("RED, красный"),
                                     QStringLiteral("1T — верхняя панель, секция 1: WHT, белый"),
                                     QStringLiteral("3T — верхняя панель, секция 3: WHT, белый"),
                                     QStringLiteral("3T — верхняя панель, секция 3: RED, красный")}));
        QCOMPARE(heard.last(), tipOf3T);
    }

    void f10OpensTheFirstMenuAndRedoTakesCtrlYBesideCtrlShiftZ()
    {
        ScriptedDialogs dialogs;
        bool fileMenuOpened = false, stillRunning = false;
        QList<QKeySequence> redoKeys;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            Key(Qt::Key_F10);
            QWidget *popup = QApplication::activePopupWidget();
            fileMenuOpened = popup && popup == dlg.Menu()->actions().constFirst()->menu();
            if (popup)
                QTest::keyClick(popup, Qt::Key_Escape);
            Settle();
            stillRunning = dlg.isVisible();
            redoKeys = MenuItem(dlg, kCmdRedo)->shortcuts();
            MenuItem(dlg, kCmdExit)->trigger();
        }));
        QVERIFY(fileMenuOpened);
        QVERIFY(stillRunning);
        QVERIFY(redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
        QVERIFY(redoKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
        for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Redo))
            QVERIFY(redoKeys.contains(key));
    }
};

int main(int argc, char **argv)
{
    CMainApp app(argc, argv);
    KeyboardColouringTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "KeyboardColouringTest.moc"
