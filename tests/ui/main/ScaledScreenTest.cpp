#include "MainWindowHarness.h"

#include <QMouseEvent>

using namespace harness;

// Run with QT_SCALE_FACTOR=2: every client pixel covers two by two device pixels.
class ScaledScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { RestorePaletteDefaults(); }

    void theWindowDoublesAndTheSurfaceStaysSharp()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QCOMPARE(dlg.Client()->devicePixelRatioF(), 2.0);
        const QImage shown = dlg.Client()->grab().toImage();
        QCOMPARE(shown.size(), QSize(2 * 677, 2 * 345));
        // Scaled without smoothing: each surface pixel is a block of four equal device pixels. The rows of
        // the drawing area above the check box and the palette picture are compared whole.
        const auto sharp = [&](int top, int bottom, int left, int right) {
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const COLORREF want = dlg.Design().Surface().GetPixel(x, y);
                    for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                        const QRgb got = shown.pixel(2 * x + d.x(), 2 * y + d.y());
                        if (MakeColour(qRed(got), qGreen(got), qBlue(got)) != want) {
                            qWarning("client pixel (%d, %d) is not sharp", x, y);
                            return false;
                        }
                    }
                }
            return true;
        };
        QVERIFY(sharp(36, 175, 12, 550));
        QVERIFY(sharp(255, 315, 10, 295));
    }

    void aClickLandsOnTheSamePixelAsAtScaleOne_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::newRow("device pixel at the top left of the client pixel") << QPointF(0, 0);
        QTest::newRow("device pixel at its bottom right") << QPointF(0.5, 0.5);
    }
    void aClickLandsOnTheSamePixelAsAtScaleOne()
    {
        QFETCH(QPointF, offset);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const auto release = [&](QPoint p) {
            const QPointF at = QPointF(p) + offset;
            QMouseEvent press(QEvent::MouseButtonPress, at, dlg.Client()->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QMouseEvent up(QEvent::MouseButtonRelease, at, dlg.Client()->mapToGlobal(at), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(dlg.Client(), &press);
            QCoreApplication::sendEvent(dlg.Client(), &up);
        };
        release(SwatchPoint("RED"));
        QCOMPARE(dlg.Design().ColourInHand(), PictureColour("RED"));
        // The last column of the white swatch: half a pixel further would be the ground beside it.
        release(QPoint(66, 300));
        QCOMPARE(dlg.Design().ColourInHand(), kWhite);
        release(SwatchPoint("RED"));
        const QPoint seed = SeedPoint(dlg, kSevenCell, "1T");
        release(seed);
        QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), PictureColour("RED"));
        QCOMPARE(ShownAt(dlg, seed), PictureColour("RED"));
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
    }
};

QTEST_MAIN(ScaledScreenTest)
#include "ScaledScreenTest.moc"
