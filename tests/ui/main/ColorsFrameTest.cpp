#include "app/ColorsFrame.h"

#include "MainWindowHarness.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>

using namespace harness;

namespace {

// The outer size, title bar and border included, so it is compared with frameGeometry() and not
// with size().
const QSize kFrameSize(300, 360);
const QPoint kHome(100, 100);

QImage Render(CColorsFrame &frame)
{
    QImage image(frame.size(), QImage::Format_RGB32);
    // A colour the list never draws, so any pixel its paint leaves out shows.
    image.fill(qRgb(255, 0, 255));
    // Paints straight into the image, so the result does not depend on what covers the window on
    // the screen.
    frame.render(&image);
    return image;
}

// All three channels must be dark, so black text and the darker greys of its smoothed edges count,
// while white and the magenta fill with its red of 255 do not.
bool IsInk(QRgb p)
{
    return qRed(p) < 160 && qGreen(p) < 160 && qBlue(p) < 160;
}

bool RowHasInk(const QImage &image, int y, int left, int right)
{
    // The right edge is exclusive and cut to the image, so callers may pass 300 although the
    // painted area can be narrower than the frame.
    for (int x = left; x < std::min(right, image.width()); ++x)
        if (IsInk(image.pixel(x, y)))
            return true;
    return false;
}

// The runs of rows that hold ink between the columns left and right: one run per line of text.
QList<QPair<int, int>> TextLines(const QImage &image, int left, int right)
{
    QList<QPair<int, int>> lines;
    for (int y = 0; y < image.height(); ++y) {
        if (!RowHasInk(image, y, left, right))
            continue;
        // A row next to the last run extends it, and a gap starts a new one: ink in rows 7, 8, 9
        // and 23 gives {7, 9} and {23, 23}. Both ends are inclusive.
        if (!lines.isEmpty() && lines.back().second == y - 1)
            lines.back().second = y;
        else
            lines.append({y, y});
    }
    return lines;
}

enum class Command { Handler, Button, MenuItem };

void ShowColours(CMainDlg &dlg, Command command)
{
    switch (command) {
    case Command::Handler:
        dlg.OnColors();
        break;
    case Command::Button:
        ClickButton(dlg, 1012);
        break;
    case Command::MenuItem:
        MenuItem(dlg, 32780)->trigger();
        break;
    }
    Settle();
}

} // namespace

// Lets QTest carry the enum in a data column. The macro has to stand outside any namespace, which
// is why it follows the closing brace.
Q_DECLARE_METATYPE(Command)

class ColorsFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RestorePaletteDefaults(); }
    // Runs before each test and each data row, so a test that fails halfway cannot hand a changed
    // palette to the next.
    void init() { RestorePaletteDefaults(); }

    void existsHiddenWithoutAnOwner()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        // The window is there before any command asks for it, so the tests can hold a reference to
        // it and then watch it appear.
        CColorsFrame &frame = dlg.ColorsFrame();
        QVERIFY(frame.isHidden());
        QVERIFY(frame.isWindow());
        QCOMPARE(frame.parentWidget(), nullptr);
        QVERIFY(frame.windowTitle().isEmpty());
        QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(frame.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(frame.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!frame.windowIcon().isNull());
    }

    void coloursCommandShowsItAtHome_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("OnColors") << Command::Handler;
        QTest::newRow("button 1012") << Command::Button;
        QTest::newRow("menu item 32780") << Command::MenuItem;
    }
    void coloursCommandShowsItAtHome()
    {
        QFETCH(Command, command);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        CColorsFrame &frame = dlg.ColorsFrame();
        ShowColours(dlg, command);
        QVERIFY(frame.isVisible());
        QCOMPARE(frame.frameGeometry().topLeft(), kHome);
        QCOMPARE(frame.frameGeometry().size(), kFrameSize);
        QVERIFY(dlg.isVisible());
        QVERIFY(dialogs.asked.empty());
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        frame.close();
    }

    void closingHidesItAndTheCommandBringsItBackHome_data()
    {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("closed, then shown again") << true;
        QTest::newRow("shown again while open") << false;
    }
    void closingHidesItAndTheCommandBringsItBackHome()
    {
        QFETCH(bool, closeFirst);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        // A QPointer turns null when its widget is deleted, so the checks on it below tell a
        // hidden window from a destroyed one.
        QPointer<CColorsFrame> frame = &dlg.ColorsFrame();
        dlg.OnColors();
        // Away from home first, or the return to (100, 100) would prove nothing.
        frame->move(420, 260);
        Settle();
        QCOMPARE(frame->frameGeometry().topLeft(), QPoint(420, 260));
        if (closeFirst) {
            // close() returns false when the widget does not accept the close event; the window is
            // hidden all the same and stays alive for the next command.
            QVERIFY(!frame->close());
            QVERIFY(frame);
            QVERIFY(frame->isHidden());
            QCOMPARE(&dlg.ColorsFrame(), frame.data());
            // Closing the map does not end or touch the main window.
            QVERIFY(dlg.isVisible());
        }
        // In the second data row the window is still open at (420, 260), and the command must
        // bring it home from there too.
        ShowColours(dlg, Command::Button);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->frameGeometry().topLeft(), kHome);
        QCOMPARE(frame->frameGeometry().size(), kFrameSize);
        frame->close();
        QVERIFY(frame);
    }

    void listsTheTwentyFabricsInTableOrder()
    {
        QStringList codes;
        // The table ends at the row whose colour is CLR_INVALID, not at a fixed count.
        for (const PaletteColor *row = FabricPalette; row->colour != CLR_INVALID; ++row)
            codes << QString::fromLatin1(row->code);
        QCOMPARE(codes.size(), 20);
        QStringList expected;
        for (const Swatch &s : kSwatches)
            expected << QString::fromLatin1(s.code);
        QCOMPARE(codes, expected);
        QCOMPARE(codes.front(), QStringLiteral("BBY"));
        QCOMPARE(codes.back(), QStringLiteral("ORN"));
    }

    void paintShowsOneLineForEachFabric()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dlg.OnColors();
        CColorsFrame &frame = dlg.ColorsFrame();
        const QImage image = Render(frame);
        // The outer size is the frame's; the list is painted inside whatever border the platform draws.
        QCOMPARE(frame.frameGeometry().size(), kFrameSize);
        QCOMPARE(image.size(), frame.size());
        int unpainted = 0, white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // A pixel that still has the fill colour was never painted, so the list must cover
                // its whole background and not just the text.
                unpainted += image.pixel(x, y) == qRgb(255, 0, 255) ? 1 : 0;
                white += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
            }
        QCOMPARE(unpainted, 0);
        QVERIFY(white > image.width() * image.height() * 3 / 4);

        // Codes at x 10, English names at x 50, Russian names at x 140; lines 16 pixels apart from y 5.
        const QList<QPair<int, int>> codes = TextLines(image, 10, 45);
        QCOMPARE(codes.size(), 20);
        for (int k = 0; k < codes.size(); ++k) {
            const int top = 5 + 16 * k;
            // Line k has to stay inside its own band of 16 pixels: for k = 2 that is rows 37 to
            // 52.
            QVERIFY2(
                codes[k].first >= top && codes[k].second < top + 16,
                qPrintable(
                    QStringLiteral("line %1 at %2..%3").arg(k).arg(codes[k].first).arg(codes[k].second)));
        }
        QCOMPARE(TextLines(image, 50, 135).size(), 20);
        for (int k = 0; k < 20; ++k) {
            const int top = 5 + 16 * k;
            bool english = false, russian = false;
            for (int y = top; y < top + 14; ++y) {
                english = english || RowHasInk(image, y, 50, 135);
                russian = russian || RowHasInk(image, y, 140, 300);
            }
            QVERIFY(english);
            QVERIFY(russian);
            // Nothing is drawn left of the codes.
            for (int y = top; y < top + 16; ++y)
                QVERIFY(!RowHasInk(image, y, 0, 9));
        }
        // The twentieth band starts at 5 + 16 * 19 = 309 and ends at row 324, so nothing may be
        // drawn from 330 down.
        for (int y = 330; y < image.height(); ++y)
            QVERIFY(!RowHasInk(image, y, 0, image.width()));
        dlg.ColorsFrame().close();
    }

    void listIsTheSameBeforeAndAfterThePaletteIsSampled()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dlg.OnColors();
        const QImage before = Render(dlg.ColorsFrame());
        QVERIFY(!dlg.Design().PaletteSampled());
        Click(dlg, 5, 5);
        QVERIFY(dlg.Design().PaletteSampled());
        QCOMPARE(Render(dlg.ColorsFrame()), before);
        dlg.ColorsFrame().close();
    }

    void failedSampleDoesNotShortenTheList()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dlg.OnColors();
        const QImage before = Render(dlg.ColorsFrame());
        const COLORREF lemon = FabricPalette[5].colour;
        // Just the point (169, 271) fails and all others answer white. Row 5 must keep its old
        // colour: CLR_INVALID stored there would be taken for the end marker and cut the list to
        // five lines.
        SamplePaletteColours([](int x, int y) { return x == 169 && y == 271 ? CLR_INVALID : kWhite; });
        QCOMPARE(FabricPalette[5].colour, lemon);
        QCOMPARE(Render(dlg.ColorsFrame()), before);
        QCOMPARE(TextLines(Render(dlg.ColorsFrame()), 10, 45).size(), 20);
        dlg.ColorsFrame().close();
    }

    void listEndsAtTheEndMarker()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dlg.OnColors();
        // The marker in row 7 leaves rows 0 to 6, hence seven lines, and nothing from 5 + 16 * 7 =
        // 117 down.
        FabricPalette[7].colour = CLR_INVALID;
        const QImage image = Render(dlg.ColorsFrame());
        // Restored before the checks, because a failed check returns at once and would skip it.
        RestorePaletteDefaults();
        QCOMPARE(TextLines(image, 10, 45).size(), 7);
        for (int y = 5 + 16 * 7; y < image.height(); ++y)
            QVERIFY(!RowHasInk(image, y, 0, image.width()));
        dlg.ColorsFrame().close();
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(ColorsFrameTest)
#include "ColorsFrameTest.moc"
