#include "MainWindowHarness.h"
#include "app/BatchPrinter.h"
#include "app/ClientArea.h"
#include "batch/BatchRun.h"
#include "designfile/DesignFile.h"
#include "engine/CanopyView.h"
#include "model/WindowColours.h"
#include "picture/PictureTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <sstream>

using namespace harness;
using Kind = ScriptedDialogs::Kind;

namespace {

const QString kErrorText = QStringLiteral("Ошибка");
const QString kErrorCaption = QStringLiteral("Не удается открыть файл!");

// A window with panels of both kinds coloured by clicks, the kind given shown.
void ColourBothKinds(CMainDlg &dlg, CanopyKind shown)
{
    // The first three panels are coloured on the seven-cell tab, with which a new window opens.
    // Colour works on the tab on show, so the nine-cell panels wait for the tab change, and the
    // last click brings back the kind the caller wants.
    ClickMatchRibs(dlg);
    Colour(dlg, "RED", "1T");
    Colour(dlg, "NBL", "2B");
    Colour(dlg, "YEL", "SL");
    ClickTab(dlg, kNineCell);
    Colour(dlg, "TGR", "5T");
    Colour(dlg, "KGR", "1S");
    ClickTab(dlg, shown);
}

// The span of the black pixels of the window's drawing area, in client pixels: the outlines of the canopy
// and its slider, which the picture is cropped to.
QRect OutlineSpan(const RasterSurface &surface)
{
    QRect span;
    for (int y = kDrawAreaTop; y < kDrawAreaTop + kDrawAreaHeight; ++y)
        for (int x = kDrawAreaLeft; x < kDrawAreaLeft + kDrawAreaWidth; ++x)
            if (surface.GetPixel(x, y) == kBlack)
                span |= QRect(x, y, 1, 1);
    return span;
}

// Every pixel of the picture against the window surface's pixel that it enlarges, in the outlines' span:
// transparent where the window shows its own colour around the canopy, else opaque and the same; the
// picture's every edge touches the canopy; every panel's seed is opaque in the panel's colour.
QString PictureMismatch(const QImage &picture, const RasterSurface &surface, const CCanopyView &view,
                        int scale)
{
    const QRect span = OutlineSpan(surface);
    if (span.isEmpty())
        return QStringLiteral("the window shows no outline");
    if (picture.size() != span.size() * scale)
        return QStringLiteral("picture is %1 x %2, the outlines %3 x %4 at scale %5")
            .arg(picture.width())
            .arg(picture.height())
            .arg(span.width())
            .arg(span.height())
            .arg(scale);
    int opaqueTop = 0, opaqueBottom = 0, opaqueLeft = 0, opaqueRight = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const COLORREF shown = surface.GetPixel(span.left() + x / scale, span.top() + y / scale);
            const QRgb pixel = picture.pixel(x, y);
            const bool opaque = qAlpha(pixel) == 255;
            if (qAlpha(pixel) != 0 && !opaque)
                return QStringLiteral("pixel (%1, %2) has alpha %3").arg(x).arg(y).arg(qAlpha(pixel));
            if (opaque == (shown == kWindowColour))
                return QStringLiteral("pixel (%1, %2) is %3 over the window's colour %4")
                    .arg(x)
                    .arg(y)
                    .arg(opaque ? QStringLiteral("opaque") : QStringLiteral("transparent"))
                    .arg(shown, 6, 16, QLatin1Char('0'));
            if (opaque && MakeColour(qRed(pixel), qGreen(pixel), qBlue(pixel)) != shown)
                return QStringLiteral("pixel (%1, %2) differs from the window").arg(x).arg(y);
            opaqueTop += opaque && y == 0;
            opaqueBottom += opaque && y == picture.height() - 1;
            opaqueLeft += opaque && x == 0;
            opaqueRight += opaque && x == picture.width() - 1;
        }
    }
    if (!opaqueTop || !opaqueBottom || !opaqueLeft || !opaqueRight)
        return QStringLiteral("the picture is not cropped to the canopy");
    for (int row = 0; row < view.PanelCount(); ++row) {
        const QPoint seed = SeedPoint(view, row) - span.topLeft();
        const QRgb pixel = picture.pixel(seed * scale + QPoint(scale / 2, scale / 2));
        if (qAlpha(pixel) != 255 ||
            MakeColour(qRed(pixel), qGreen(pixel), qBlue(pixel)) != view.Panel(row).colour)
            return QStringLiteral("the seed of %1 is not opaque in its colour")
                .arg(QString::fromLatin1(view.Panel(row).name));
    }
    return {};
}

// The colour type the file's header states: 3 indexed, 6 RGBA.
int PngColourType(const QString &path)
{
    const QByteArray bytes = ReadAll(path);
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

QImage ReadPicture(const QString &path)
{
    // A failed read gives a null image. The text stored in the PNG comes with the picture, and the
    // tests get at it through text().
    QImageReader reader(path, "png");
    return reader.read();
}

// What pngcheck finds in the file: empty when it found no error, else its report.
QString PngCheckFaults(const QString &path)
{
    QProcess check;
    check.start(QStringLiteral("pngcheck"), {QStringLiteral("-v"), path});
    // Also false when the program could not be started, so a missing pngcheck fails the test here
    // and is not taken for a clean report.
    if (!check.waitForFinished(20000))
        return QStringLiteral("pngcheck did not finish");
    const QString report = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    return check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0 ? QString() : report;
}

} // namespace

class DesignPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { RestorePaletteDefaults(); }

    void exportWritesTheDrawingAreaAsShownFourTimesWithTheCodes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("seven-cell") << int(kSevenCell);
        QTest::newRow("nine-cell") << int(kNineCell);
    }
    void exportWritesTheDrawingAreaAsShownFourTimesWithTheCodes()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        ColourBothKinds(dlg, kind);
        const QString path = dir.filePath(QStringLiteral("wing.png"));
        dialogs.pictureFiles.push_back(path);

        dlg.OnExportPicture();

        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QVERIFY(dialogs.AllAnswersUsed());
        const QString faults = PngCheckFaults(path);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const QImage picture = ReadPicture(path);
        QVERIFY(!picture.isNull());
        // The canopy alone, on nothing: no window colour, no frame.
        QCOMPARE(picture.hasAlphaChannel(), true);
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(picture.pixel(picture.width() - 1, 0)), 0);
        // Two dozen colours: the file is indexed.
        QCOMPARE(PngColourType(path), 3);
        const QString mismatch =
            PictureMismatch(picture, dlg.Design().Surface(), *dlg.Design().Canopies().View(kind), 4);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        for (const PictureText &text : DesignPictureTexts(kind, dlg.Design().Canopies()))
            QCOMPARE(picture.text(QString::fromStdString(text.key)), QString::fromStdString(text.value));
        QCOMPARE(picture.text(QStringLiteral("Canopy")),
                 kind == kSevenCell ? QStringLiteral("7-cell canopy") : QStringLiteral("9-cell canopy"));
        QVERIFY(picture.text(QStringLiteral("Panels"))
                    .contains(kind == kSevenCell ? QStringLiteral("\n1T: RED\n")
                                                 : QStringLiteral("\n5T: TGR\n")));
        // Exporting is no change to the design.
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila*"));
    }

    // A drawing area of more colours than a palette holds is written as RGB, still pixel for pixel.
    void exportOfMoreColoursThanAPaletteHoldsIsExactInRgb()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        // Drawn once the click's paint is made, so that the export takes the gradient as shown.
        static_cast<ClientArea &>(*dlg.Client()).PaintPending();
        RasterSurface &surface = dlg.Design().Surface();
        // Inside a bottom panel, which is large enough for the square beside its seed.
        const QPoint inside = SeedPoint(dlg, kSevenCell, "4B") + QPoint(14, 0);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                surface.SetPixel(inside.x() - 10 + x, inside.y() - 10 + y, MakeColour(x * 12, y * 12, 77));
        const QString path = dir.filePath(QStringLiteral("many.png"));

        QCOMPARE(dlg.ExportPicture(path, 4), QString());

        const QString faults = PngCheckFaults(path);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const QImage picture = ReadPicture(path);
        QVERIFY(!picture.isNull());
        QCOMPARE(PngColourType(path), 6);
        QCOMPARE(picture.format(), QImage::Format_ARGB32);
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        const QPoint corner = (inside - QPoint(10, 10) - OutlineSpan(surface).topLeft()) * 4;
        QCOMPARE(picture.pixel(corner + QPoint(19 * 4, 19 * 4)), qRgb(19 * 12, 19 * 12, 77));
        const QString mismatch =
            PictureMismatch(picture, surface, *dlg.Design().Canopies().View(kSevenCell), 4);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(picture.text(QStringLiteral("Canopy")), QStringLiteral("7-cell canopy"));
        QVERIFY(picture.text(QStringLiteral("Panels")).contains(QStringLiteral("\n1T: RED\n")));
    }

    void exportThatCannotWriteShowsTheErrorBoxWithItsReason_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("Это папка, а не файл.");
        QTest::newRow("a missing folder")
            << QStringLiteral("missing/wing.png") << QStringLiteral("Нет такого файла или папки.");
    }
    void exportThatCannotWriteShowsTheErrorBoxWithItsReason()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Makes the target of the first row. The folder "missing" of the second row is left
        // unmade, so there the file has no parent to be created in.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const QString path = dir.filePath(target);
        dialogs.pictureFiles.push_back(path);

        dlg.OnExportPicture();

        QCOMPARE(dialogs.Count(Kind::Message), 1);
        QCOMPARE(dialogs.asked.back().text, kErrorText);
        QCOMPARE(dialogs.asked.back().caption, kErrorCaption);
        // The box names the file without its folders: for missing/wing.png the detail begins
        // "wing.png: ".
        QCOMPARE(dialogs.asked.back().detail, QFileInfo(path).fileName() + QStringLiteral(": ") + reason);
        // The failed export may neither remove the folder that is in the way nor leave a file at
        // the path.
        QCOMPARE(QFileInfo(path).isDir(), target == QStringLiteral("folder"));
        QVERIFY(!QFileInfo(path).isFile());
        // Called directly, the export returns the bare reason; the file name before it is found
        // only in the error box.
        QCOMPARE(dlg.ExportPicture(path, 4), reason);
    }

    void aCancelledExportWritesNothing()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dialogs.pictureFiles.push_back(QString());
        dlg.OnExportPicture();
        QCOMPARE(dialogs.Count(Kind::PictureFile), 1);
        QCOMPARE(dialogs.asked.front().caption, QStringLiteral("Экспорт рисунка"));
        QCOMPARE(dialogs.Count(Kind::Message), 0);
    }

    // The command line draws a design file as the window draws what it was saved from.
    void theCommandLinesPictureOfASavedDesignIsTheWindowsPicture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("scale");
        QTest::newRow("seven-cell, scale 4") << int(kSevenCell) << 4;
        QTest::newRow("nine-cell, scale 1") << int(kNineCell) << 1;
    }
    void theCommandLinesPictureOfASavedDesignIsTheWindowsPicture()
    {
        QFETCH(int, kind);
        QFETCH(int, scale);
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        ColourBothKinds(dlg, kind);
        const QString design = dir.filePath(QStringLiteral("wing.txt"));
        dialogs.saveFiles.push_back(design);
        dlg.OnFileSave();
        const QString shown = dir.filePath(QStringLiteral("shown.png"));
        QVERIFY(dlg.ExportPicture(shown, scale).isEmpty());

        const QString made = dir.filePath(QStringLiteral("made.png"));
        BatchPrinter batch(std::nullopt, scale);
        QCOMPARE(QString::fromStdString(batch.OpenDesign(design.toStdString())), QString());
        QCOMPARE(QString::fromStdString(batch.WritePicture(made.toStdString())), QString());

        const QImage fromWindow = ReadPicture(shown);
        const QImage fromFile = ReadPicture(made);
        QVERIFY(!fromFile.isNull());
        QCOMPARE(fromFile.size(), OutlineSpan(dlg.Design().Surface()).size() * scale);
        QVERIFY(fromFile == fromWindow);
        QCOMPARE(fromFile.text(QStringLiteral("Panels")), fromWindow.text(QStringLiteral("Panels")));
    }

    // The command line reads, prints and exports through the open design alone: no widget is made.
    void aBatchRunMakesNoWidget()
    {
        QTemporaryDir dir;
        QVERIFY(QApplication::allWidgets().isEmpty());
        const QString seven = dir.filePath(QStringLiteral("seven.txt"));
        const QString nine = dir.filePath(QStringLiteral("nine.txt"));
        QVERIFY(WriteAll(seven, "7-cell canopy\r\nName: Vorlan\r\nSize: 150\r\nLinks: \r\nLines: \r\n"
                                "Comment: 0\r\n\r\n1T: RED\r\n"));
        QVERIFY(WriteAll(nine, "9-cell canopy\r\nName: Merlin\r\nSize: 210\r\nLinks: \r\nLines: \r\n"
                               "Comment: 0\r\n\r\n5B: GOL\r\n"));

        // Counts the widgets at every call the run makes, and after each.
        class Watched : public BatchShell
        {
        public:
            explicit Watched(BatchShell &shell) : shell(shell) {}
            std::string OpenDesign(const std::string &path) override { return Look(shell.OpenDesign(path)); }
            std::string WriteForm(const std::string &path) override { return Look(shell.WriteForm(path)); }
            std::string WritePicture(const std::string &path) override
            {
                return Look(shell.WritePicture(path));
            }
            std::string WriteView(const std::string &path) override { return Look(shell.WriteView(path)); }
            qsizetype widgets = 0;
            int calls = 0;

        private:
            std::string Look(std::string result)
            {
                ++calls;
                widgets += QApplication::allWidgets().size();
                return result;
            }
            BatchShell &shell;
        };
        BatchPrinter printer(std::nullopt, 2);
        Watched watched(printer);
        const QString out = dir.filePath(QStringLiteral("out")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(out));
        const BatchPlan plan = PlanBatch({{out.toStdString(), true},
                                          {out.toStdString(), true},
                                          {seven.toStdString(), nine.toStdString()}});
        QVERIFY(!plan.refusal);
        std::ostringstream errors;
        QCOMPARE(RunBatch(plan.jobs, watched, errors), 0);
        QCOMPARE(QString::fromStdString(errors.str()), QString());
        QCOMPARE(watched.calls, 6);
        QCOMPARE(watched.widgets, qsizetype(0));
        QVERIFY(QApplication::allWidgets().isEmpty());
        const QImage picture = ReadPicture(out + QStringLiteral("nine.png"));
        // The nine-cell canopy's outlines span 512 x 152 pixels of the window.
        QCOMPARE(picture.size(), QSize(512 * 2, 152 * 2));
        QVERIFY(picture.text(QStringLiteral("Panels")).contains(QStringLiteral("5B: GOL")));
        QVERIFY(ReadAll(out + QStringLiteral("seven.pdf")).startsWith("%PDF"));
    }

    void previewShowsTheFormOnOnePage()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        // The form alone, as the print dialog's box for the picture page may be left; the picture page's
        // own tests preview both.
        dialogs.picturePage = false;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        EditDetails(dlg, [](OrderDetails &d) { d.name = "QUILLWING"; });
        int pages = -1;
        QString docName;
        const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
        dialogs.runs.push_back([&](QDialog &dialog) {
            auto &preview = static_cast<QPrintPreviewDialog &>(dialog);
            preview.show();
            auto *widget = preview.findChild<QPrintPreviewWidget *>();
            pages = widget ? widget->pageCount() : -1;
            docName = preview.printer()->docName();
            // What the preview renders is what its Print button prints: the form, drawn on the printer.
            QPrinter file(QPrinter::HighResolution);
            file.setOutputFormat(QPrinter::PdfFormat);
            file.setOutputFileName(pdf);
            emit preview.paintRequested(&file);
            preview.reject();
            return int(QDialog::Rejected);
        });

        dlg.OnFilePrintPreview();

        QCOMPARE(dialogs.Count(Kind::Run), 1);
        QCOMPARE(dialogs.asked.back().text, QStringLiteral("QPrintPreviewDialog"));
        QCOMPARE(pages, 1);
        QCOMPARE(docName, QStringLiteral("Canopy"));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(20000));
        const QString form = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(form.contains(QStringLiteral("CANOPY: QUILLWING")), qPrintable(form));
        QVERIFY(form.contains(QStringLiteral("1T: RED")));
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
    }
};

QTEST_MAIN(DesignPictureTest)
#include "DesignPictureTest.moc"
