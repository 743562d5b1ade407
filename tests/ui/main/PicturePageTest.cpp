#include "shell/PicturePage.h"

#include "MainWindowHarness.h"
#include "app/FormPrinter.h"
#include "canopy/FabricPalette.h"
#include "flight/Wing.h"
#include "shell/FlightPicture.h"

#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace harness;

namespace {

// The resolution the page is rendered at to be looked at.
constexpr int kLookDpi = 200;

QByteArray Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

int PageCount(const QString &pdf)
{
    const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QString PageText(const QString &pdf, int page)
{
    return QString::fromUtf8(
        Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

QByteArray PageBoxes(const QString &pdf, int page)
{
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), pdf, QStringLiteral("-")});
}

QImage PageImage(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// A fabric for every row, neighbours different, as a user who colours every panel leaves them.
void ColourEveryPanel(CCanopySet &canopies, CanopyKind kind)
{
    CCanopyView &view = *canopies.View(kind);
    for (int row = 0; row < view.PanelCount(); ++row)
        view.SetPanelColour(row, FabricPalette[(row * 7 + 2) % kPaletteRows].colour);
}

// The printer the window prints a form to a PDF file on, and the page laid out on it as the form's
// second page is.
struct LaidOut {
    PicturePage page;
    QPoint offset; // of the printable area on the page, device pixels
    int resolution = 0;
};
LaidOut LayOut(const CCanopyDesign &design, const QString &scratch)
{
    QPrinter printer(QPrinter::HighResolution);
    PrepareFormPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(scratch);
    LaidOut laidOut;
    QPainter painter(&printer);
    laidOut.page = LayOutPicturePage(painter, design);
    laidOut.resolution = printer.resolution();
    laidOut.offset = printer.pageLayout().paintRectPixels(printer.resolution()).topLeft();
    return laidOut;
}

// Where the centre of a picture's pixel lands in the page rendered at kLookDpi.
QPoint OnPage(const LaidOut &laidOut, const PagePicture &picture, int x, int y)
{
    const double sx = static_cast<double>(picture.place.width()) / picture.image.width();
    const double sy = static_cast<double>(picture.place.height()) / picture.image.height();
    const double dx = laidOut.offset.x() + picture.place.left() + (x + 0.5) * sx;
    const double dy = laidOut.offset.y() + picture.place.top() + (y + 0.5) * sy;
    const double k = static_cast<double>(kLookDpi) / laidOut.resolution;
    return {static_cast<int>(dx * k), static_cast<int>(dy * k)};
}

int Distance(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// A pixel of the row with `clear` pixels of the row on every side, no label over them and, when `flat`
// is given, all of them within 2 levels of its colour in that picture (no seam's shadow, no edge of a
// facet): what a viewer shows there is the pixel's own colour, however it smooths. None when the row
// has no such pixel.
std::optional<QPoint> InsideOf(const PagePicture &picture, int row, int clear, const QImage &flat = {})
{
    const PanelIdMap &map = picture.panels;
    const double sx = static_cast<double>(picture.place.width()) / picture.image.width();
    const double sy = static_cast<double>(picture.place.height()) / picture.image.height();
    const auto underLabel = [&](int x, int y) {
        const QPoint device(picture.place.left() + static_cast<int>((x + 0.5) * sx),
                            picture.place.top() + static_cast<int>((y + 0.5) * sy));
        for (const PageLabel &label : picture.labels)
            if (label.box
                    .adjusted(-2 * static_cast<int>(sx), -2 * static_cast<int>(sy), 2 * static_cast<int>(sx),
                              2 * static_cast<int>(sy))
                    .contains(device))
                return true;
        return false;
    };
    const auto clearAt = [&](int x, int y, int r) {
        for (int v = y - r; v <= y + r; ++v)
            for (int u = x - r; u <= x + r; ++u) {
                if (map.At(u, v) != row || underLabel(u, v))
                    return false;
                if (!flat.isNull() && Distance(flat.pixel(u, v), flat.pixel(x, y)) > 2)
                    return false;
            }
        return true;
    };
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            if (map.At(x, y) == row && clearAt(x, y, clear))
                return QPoint(x, y);
    return std::nullopt;
}

// How far a colour is from being the fabric darkened or lit alike on every channel.
double OffShade(QRgb seen, COLORREF fabric)
{
    const double f[3] = {static_cast<double>(RedOf(fabric)), static_cast<double>(GreenOf(fabric)),
                         static_cast<double>(BlueOf(fabric))};
    const double c[3] = {static_cast<double>(qRed(seen)), static_cast<double>(qGreen(seen)),
                         static_cast<double>(qBlue(seen))};
    const double ff = f[0] * f[0] + f[1] * f[1] + f[2] * f[2];
    const double k = ff > 0 ? (c[0] * f[0] + c[1] * f[1] + c[2] * f[2]) / ff : 0;
    double off = 0;
    for (int i = 0; i < 3; ++i)
        off = std::max(off, std::abs(c[i] - k * f[i]));
    return off;
}

} // namespace

class PicturePageTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // A window showing a design of `kind` with every panel coloured, opened from its file.
    void OpenColourful(CMainDlg &dlg, CanopyKind kind, const char *name, const char *size)
    {
        CCanopySet canopies;
        ColourEveryPanel(canopies, kind);
        OrderDetails details;
        details.name = name;
        details.size = size;
        const QString path = dir.filePath(QStringLiteral("colourful-%1.txt").arg(kind));
        QVERIFY(WriteAll(path, QByteArray::fromStdString(EncodeDesignFile(kind, details, canopies))));
        QVERIFY(dlg.OpenDesign(path).isEmpty());
        QCOMPARE(dlg.Design().ShownKind(), kind);
    }

    // The form as the window's Print writes it to a PDF file.
    QString Print(CMainDlg &dlg, ScriptedDialogs &dialogs, bool withPicture, const QString &name)
    {
        dialogs.printers.push_back(true);
        dialogs.picturePage = withPicture;
        dialogs.printToFile = dir.filePath(name);
        dlg.OnFilePrint();
        return dialogs.printToFile;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void init() { RestorePaletteDefaults(); }

    void thePanelsShowTheDesignsColours_data()
    {
        QTest::addColumn<CanopyKind>("kind");
        QTest::newRow("seven cells") << kSevenCell;
        QTest::newRow("nine cells") << kNineCell;
    }

    // Every panel of the drawing in its fabric's colour, and of the canopy in flight in a shade of it,
    // as the flight window draws it, read off the page as a viewer shows it.
    void thePanelsShowTheDesignsColours()
    {
        QFETCH(CanopyKind, kind);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        OpenColourful(dlg, kind, "VELMORA", "190");
        const QString pdf = Print(dlg, dialogs, true, QStringLiteral("colours-%1.pdf").arg(kind));
        QCOMPARE(PageCount(pdf), 2);
        const QImage page = PageImage(pdf, 2, kLookDpi);
        QVERIFY(!page.isNull());

        const LaidOut laidOut = LayOut(dlg.Design(), dir.filePath(QStringLiteral("scratch.pdf")));
        QCOMPARE(laidOut.page.pictures.size(), std::size_t{3});
        const CCanopyView &view = *dlg.Design().Canopies().View(kind);
        const Wing wing = BuildWing(kind);
        const int cells = kind == kSevenCell ? 7 : 9;

        for (std::size_t p = 0; p < laidOut.page.pictures.size(); ++p) {
            const PagePicture &picture = laidOut.page.pictures[p];
            QVERIFY(!picture.place.isEmpty());
            const bool drawing = p == 0;
            const QImage flight =
                drawing ? QImage()
                        : FlightViewImage(wing, view, p == 1 ? FlightView::Below : FlightView::Above,
                                          Vision::Normal, picture.image.size());
            int sampled = 0;
            for (int row = 0; row < view.PanelCount(); ++row) {
                const std::optional<QPoint> inside = InsideOf(picture, row, drawing ? 2 : 3, flight);
                if (!inside)
                    continue;
                ++sampled;
                const QPoint at = OnPage(laidOut, picture, inside->x(), inside->y());
                const QRgb seen = page.pixel(at);
                const COLORREF fabric = view.Panel(row).colour;
                const QString where = QStringLiteral("%1, row %2 (%3) at %4,%5: seen %6")
                                          .arg(picture.caption)
                                          .arg(row)
                                          .arg(QString::fromStdString(std::string(NameOf(view.Panel(row)))))
                                          .arg(at.x())
                                          .arg(at.y())
                                          .arg(seen, 6, 16);
                if (drawing) {
                    const QRgb want = qRgb(RedOf(fabric), GreenOf(fabric), BlueOf(fabric));
                    QVERIFY2(Distance(seen, want) <= 1, qPrintable(where));
                } else {
                    QVERIFY2(Distance(seen, flight.pixel(*inside)) <= 3, qPrintable(where));
                    QVERIFY2(OffShade(seen, fabric) <= 8, qPrintable(where));
                }
            }
            // The drawing shows every panel but the thinnest; from below the bottom panels at least and
            // from above the top ones.
            QVERIFY2(sampled >= (drawing ? 3 * cells : cells), qPrintable(picture.caption));
        }
    }

    void eachLabelNamesThePanelItLiesOn_data()
    {
        QTest::addColumn<CanopyKind>("kind");
        QTest::newRow("seven cells") << kSevenCell;
        QTest::newRow("nine cells") << kNineCell;
    }

    // Every word of the page's pictures is a label: the code of the panel under the whole of it.
    void eachLabelNamesThePanelItLiesOn()
    {
        QFETCH(CanopyKind, kind);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        OpenColourful(dlg, kind, "VELMORA", "190");
        const QString pdf = Print(dlg, dialogs, true, QStringLiteral("labels-%1.pdf").arg(kind));
        const LaidOut laidOut = LayOut(dlg.Design(), dir.filePath(QStringLiteral("scratch.pdf")));
        const CCanopyView &view = *dlg.Design().Canopies().View(kind);

        const QString boxes = QString::fromUtf8(PageBoxes(pdf, 2));
        const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                     "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        std::size_t labels = 0;
        for (const PagePicture &picture : laidOut.page.pictures)
            labels += picture.labels.size();
        // The drawing's panels and the larger panels in flight have room for their labels.
        QVERIFY(labels >= static_cast<std::size_t>(view.PanelCount()));

        std::size_t onPictures = 0;
        const double toDevice = laidOut.resolution / 72.0;
        for (const QRegularExpressionMatch &m : word.globalMatch(boxes)) {
            // The word's middle half: the font's cell reaches above and below the letters.
            const double x0 = m.captured(1).toDouble() * toDevice - laidOut.offset.x();
            const double y0 = m.captured(2).toDouble() * toDevice - laidOut.offset.y();
            const double x1 = m.captured(3).toDouble() * toDevice - laidOut.offset.x();
            const double y1 = m.captured(4).toDouble() * toDevice - laidOut.offset.y();
            const QRectF letters(x0, y0 + (y1 - y0) / 4, x1 - x0, (y1 - y0) / 2);
            const PagePicture *on = nullptr;
            for (const PagePicture &picture : laidOut.page.pictures)
                if (QRectF(picture.place).intersects(letters))
                    on = &picture;
            if (!on)
                continue;
            ++onPictures;
            const QString code = m.captured(5);
            const double sx = static_cast<double>(on->place.width()) / on->image.width();
            const double sy = static_cast<double>(on->place.height()) / on->image.height();
            const int left = static_cast<int>(std::floor((letters.left() - on->place.left()) / sx));
            const int right = static_cast<int>(std::floor((letters.right() - on->place.left()) / sx));
            const int top = static_cast<int>(std::floor((letters.top() - on->place.top()) / sy));
            const int bottom = static_cast<int>(std::floor((letters.bottom() - on->place.top()) / sy));
            const int row = on->panels.At(left, top);
            QVERIFY2(row >= 0, qPrintable(code));
            const int index = FindPaletteIndex(view.Panel(row).colour);
            QCOMPARE(code, QString::fromLatin1(FabricPalette[index < 0 ? 0 : index].code));
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x)
                    QVERIFY2(on->panels.At(x, y) == row,
                             qPrintable(QStringLiteral("%1 of %2 runs off its panel at %3,%4")
                                            .arg(code, on->caption)
                                            .arg(x)
                                            .arg(y)));
        }
        QCOMPARE(onPictures, labels);
    }

    void theHeadingIsTheModelAndSize_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<QString>("heading");
        QTest::newRow("both") << QByteArray("VELMORA") << QByteArray("190") << QStringLiteral("VELMORA 190");
        // Windows-1251 bytes, as the details hold them.
        QTest::newRow("Cyrillic") << QByteArray("\xc2\xe5\xf2\xe5\xf0") << QByteArray("150")
                                  << QStringLiteral("Ветер 150");
        QTest::newRow("neither") << QByteArray() << QByteArray()
                                 << QStringLiteral("___________________ _____");
    }

    void theHeadingIsTheModelAndSize()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, size);
        QFETCH(QString, heading);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        EditDetails(dlg, [&](OrderDetails &d) {
            d.name = name.toStdString();
            d.size = size.toStdString();
        });
        const QString pdf = Print(dlg, dialogs, true, QStringLiteral("heading.pdf"));
        const QString text = PageText(pdf, 2);
        QVERIFY2(text.trimmed().startsWith(heading), qPrintable(text.left(200)));
        for (const char *caption : {"FRONT", "FROM BELOW", "FROM ABOVE"})
            QVERIFY(text.contains(QLatin1String(caption)));
    }

    void theFirstPageIsTheFormAlone_data()
    {
        QTest::addColumn<CanopyKind>("kind");
        QTest::addColumn<QByteArray>("comment");
        QTest::newRow("seven cells") << kSevenCell << QByteArray("short\r\nlines");
        QTest::newRow("nine cells, a comment that wraps")
            << kNineCell << QByteArray(180, 'a').replace(60, 1, " ").replace(120, 1, " ");
    }

    // The same first page, word for word and pixel for pixel, with the picture page and without it.
    void theFirstPageIsTheFormAlone()
    {
        QFETCH(CanopyKind, kind);
        QFETCH(QByteArray, comment);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        dlg.SetClock([] { return std::time_t{1046700300}; });
        QVERIFY(Show(dlg));
        OpenColourful(dlg, kind, "VELMORA", "190");
        EditDetails(dlg, [&](OrderDetails &d) { d.comment = comment.toStdString(); });
        const QString alone = Print(dlg, dialogs, false, QStringLiteral("alone.pdf"));
        const QString with = Print(dlg, dialogs, true, QStringLiteral("with.pdf"));
        QCOMPARE(PageCount(alone), 1);
        QCOMPARE(PageCount(with), 2);
        const QByteArray boxes = PageBoxes(alone, 1);
        QVERIFY(boxes.contains("CANOPY:"));
        QCOMPARE(PageBoxes(with, 1), boxes);
        const QImage first = PageImage(alone, 1, 100);
        QVERIFY(!first.isNull());
        QCOMPARE(PageImage(with, 1, 100), first);
    }

    // The preview shows what Print would print: the picture page as the print dialog's box was left.
    void thePreviewShowsThePagesChosen_data()
    {
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<int>("pages");
        QTest::newRow("with the picture") << true << 2;
        QTest::newRow("the form alone") << false << 1;
    }

    void thePreviewShowsThePagesChosen()
    {
        QFETCH(bool, withPicture);
        QFETCH(int, pages);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dialogs.picturePage = withPicture;
        int shown = -1;
        dialogs.runs.push_back([&shown](QDialog &preview) {
            auto *widget = preview.findChild<QPrintPreviewWidget *>();
            if (widget) {
                widget->updatePreview();
                shown = widget->pageCount();
            }
            preview.reject();
            return preview.result();
        });
        dlg.OnFilePrintPreview();
        QCOMPARE(shown, pages);
    }
};

QTEST_MAIN(PicturePageTest)
#include "PicturePageTest.moc"
