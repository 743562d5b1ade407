#include "shell/PrinterPage.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Edges in PDF points, with y growing downwards, so yMin is the top of the word. The zero defaults
// are also what a failed map lookup returns.
struct WordBox {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// The words of page 1 with their boxes in points, as pdftotext finds them; empty when it cannot run.
QMap<QString, WordBox> WordsOf(const QString &pdf, const QString &pdftotext)
{
    QProcess process;
    process.start(pdftotext, {"-bbox", pdf, "-"});
    // Keyed by the word's text, so a word that occurs twice keeps only its last box.
    QMap<QString, WordBox> words;
    // A program that fails to start also ends up here, because waitForFinished() then returns
    // false.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        words.insert(m.captured(5), {m.captured(1).toDouble(), m.captured(2).toDouble(),
                                     m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

constexpr double kPointsPerInch = 72.0;

} // namespace

class PrinterPageTest : public QObject
{
    Q_OBJECT

private slots:
    void resolutionOfTheDevice_data();
    void resolutionOfTheDevice();
    void printerResolution();
    void cellHeight_data();
    void cellHeight();
    void textHangsFromItsTopLeftCorner();
    void printableWidthIsTheDevicesWidth();
    void textWidthHoldsTheInk_data();
    void textWidthHoldsTheInk();
    void pdfPositions();
};

void PrinterPageTest::resolutionOfTheDevice_data()
{
    QTest::addColumn<int>("dpiX");
    QTest::addColumn<int>("dpiY");
    QTest::newRow("600") << 600 << 600;
    QTest::newRow("360") << 360 << 360;
    QTest::newRow("uneven") << 600 << 300;
}

void PrinterPageTest::resolutionOfTheDevice()
{
    QFETCH(int, dpiX);
    QFETCH(int, dpiY);
    QImage image(16, 16, QImage::Format_RGB32);
    // QImage stores whole dots per metre, so the resolution survives only approximately: 600 dpi
    // gives 23622 dots, which is 599.9988 dpi when converted back.
    image.setDotsPerMeterX(qRound(dpiX / 0.0254));
    image.setDotsPerMeterY(qRound(dpiY / 0.0254));
    QPainter painter(&image);
    const PrinterPage page(painter);
    QCOMPARE(page.DpiX(), dpiX);
    QCOMPARE(page.DpiY(), dpiY);
}

void PrinterPageTest::printerResolution()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("form.pdf")));
    printer.setResolution(600);
    QPainter painter(&printer);
    const PrinterPage page(painter);
    QCOMPARE(page.DpiX(), 600);
    QCOMPARE(page.DpiY(), 600);
}

void PrinterPageTest::cellHeight_data()
{
    // Each height is 0.17 times the named resolution, rounded: 0.17 * 360 = 61.2 gives 61. The
    // device itself stays at 600 dpi in every row; only the requested pixels change.
    QTest::addColumn<int>("requested");
    QTest::newRow("0.17 inch at 600 dpi") << 102;
    QTest::newRow("0.17 inch at 360 dpi") << 61;
    QTest::newRow("0.17 inch at 300 dpi") << 51;
    QTest::newRow("0.17 inch at 1200 dpi") << 204;
    QTest::newRow("screen size") << 16;
}

void PrinterPageTest::cellHeight()
{
    QFETCH(int, requested);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPdfWriter writer(dir.filePath(QStringLiteral("cell.pdf")));
    writer.setResolution(600);
    QPainter painter(&writer);
    PrinterPage page(painter);
    page.SelectFont("Courier", requested);

    const int cell = painter.fontMetrics().height();
    qInfo("requested cell %d px, got %d px from \"%s\" at pixel size %d", requested, cell,
          qPrintable(QFontInfo(painter.font()).family()), painter.font().pixelSize());
    QVERIFY2(qAbs(cell - requested) <= 1, qPrintable(QStringLiteral("cell %1").arg(cell)));
    // QFontInfo describes the font really in use, so a substitute for Courier must be fixed pitch
    // as well.
    QVERIFY(QFontInfo(painter.font()).fixedPitch());
}

void PrinterPageTest::textHangsFromItsTopLeftCorner()
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(600 / 0.0254));
    image.setDotsPerMeterY(qRound(600 / 0.0254));
    int cell = 0;
    {
        QPainter painter(&image);
        PrinterPage page(painter);
        page.SelectFont("Courier", 60);
        cell = painter.fontMetrics().height();
        page.DrawText(50, 40, "Hg");
    }

    // The bounds start inverted, so an image without ink leaves bottom at -1 and fails the first
    // check below.
    int top = image.height();
    int bottom = -1;
    int left = image.width();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
        }
    }
    // With a cell of 60, the limits below are 40 to 59 for top, 71 to 99 for bottom and 50 to 64
    // for left.
    QVERIFY(bottom >= 0);
    // The ink lies inside the cell that hangs from (50, 40) and fills most of it.
    QVERIFY2(top >= 40 && top < 40 + cell / 3, qPrintable(QString::number(top)));
    QVERIFY2(bottom < 40 + cell && bottom > 40 + cell / 2, qPrintable(QString::number(bottom)));
    QVERIFY2(left >= 50 && left < 50 + cell / 4, qPrintable(QString::number(left)));
}

void PrinterPageTest::printableWidthIsTheDevicesWidth()
{
    QImage image(777, 50, QImage::Format_RGB32);
    QPainter onImage(&image);
    QCOMPARE(PrinterPage(onImage).PrintableWidth(), 777);
    onImage.end();

    // A printer's is the width inside its margins, in its own pixels.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("form.pdf")));
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 30, 10), QPageLayout::Millimeter);
    QPainter onPrinter(&printer);
    // Qt rounds each edge of the printable area on its own: within a pixel of the width.
    QVERIFY(qAbs(PrinterPage(onPrinter).PrintableWidth() - (210.0 - 40) / 25.4 * 600) <= 1.5);
}

void PrinterPageTest::textWidthHoldsTheInk_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("latin") << QStringLiteral("COMMENT: first line");
    QTest::newRow("cyrillic") << QStringLiteral("Прошу сделать верхние панели красными");
    QTest::newRow("wide letters") << QStringLiteral("WWWMMMЖЖЖ");
    QTest::newRow("one letter") << QStringLiteral("j");
}

// The width the form wraps by reaches at least as far as the text's ink, and as far as its advance, so
// that the word boxes of a PDF reader stay inside it too.
void PrinterPageTest::textWidthHoldsTheInk()
{
    QFETCH(QString, text);
    QImage image(3000, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(600 / 0.0254));
    image.setDotsPerMeterY(qRound(600 / 0.0254));
    int width = 0;
    int advance = 0;
    {
        QPainter painter(&image);
        PrinterPage page(painter);
        page.SelectFont("Courier", 102);
        const QByteArray utf8 = text.toUtf8();
        width = page.TextWidth({utf8.constData(), static_cast<std::size_t>(utf8.size())});
        advance = painter.fontMetrics().horizontalAdvance(text);
        page.DrawText(20, 40, {utf8.constData(), static_cast<std::size_t>(utf8.size())});
        QCOMPARE(page.TextWidth(""), 0);
    }
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                right = std::max(right, x);
    QVERIFY(right > 20);
    QVERIFY2(right < 20 + width, qPrintable(QStringLiteral("ink to %1, width %2").arg(right).arg(width)));
    QVERIFY(width >= advance);
    // Not much more than the text: a glyph's ink reaches past its advance by a little of the cell at most.
    QVERIFY2(width <= advance + 102 / 10,
             qPrintable(QStringLiteral("width %1, advance %2").arg(width).arg(advance)));
}

void PrinterPageTest::pdfPositions()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("form.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the painter's origin is the paper's corner, the same origin the word
        // boxes are measured from.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        PrinterPage page(painter);
        page.SelectFont("Courier", 102);
        page.DrawText(300, 540, "CANOPY:");
        page.DrawText(1500, 3180, "SL:");
        page.DrawText(900, 5220, "Нумерация");
    }

    const QMap<QString, WordBox> words = WordsOf(path, pdftotext);
    const struct {
        const char *word;
        int x;
        int y;
    } expected[] = {{"CANOPY:", 300, 540}, {"SL:", 1500, 3180}, {"Нумерация", 900, 5220}};
    // Within two printer pixels of the point asked for.
    constexpr double kTolerance = 2;
    for (const auto &e : expected) {
        const QString word = QString::fromUtf8(e.word);
        // Checked before the lookup, since value() would return an all-zero box for a missing
        // word.
        QVERIFY2(words.contains(word), qPrintable(word));
        const WordBox box = words.value(word);
        // Points back to device pixels: x = 300 is written at 36 points, and 36 * 600 / 72 = 300.
        // The tolerance of 2 pixels is 0.24 points.
        const double x = box.xMin * 600 / kPointsPerInch;
        const double y = box.yMin * 600 / kPointsPerInch;
        qInfo("%s at (%.1f, %.1f) px, %.1f px high", e.word, x, y,
              (box.yMax - box.yMin) * 600 / kPointsPerInch);
        QVERIFY2(qAbs(x - e.x) <= kTolerance, qPrintable(QStringLiteral("%1: x %2").arg(word).arg(x)));
        QVERIFY2(qAbs(y - e.y) <= kTolerance, qPrintable(QStringLiteral("%1: y %2").arg(word).arg(y)));
    }
}

QTEST_MAIN(PrinterPageTest)
#include "PrinterPageTest.moc"
