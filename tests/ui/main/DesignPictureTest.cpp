#include "MainWindowHarness.h"
#include "app/BatchPrinter.h"
#include "app/ClientArea.h"
#include "batch/BatchRun.h"
#include "designfile/DesignFile.h"
#include "engine/CanopyView.h"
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
    ClickMatchRibs(dlg);
    Colour(dlg, "RED", "1T");
    Colour(dlg, "NBL", "2B");
    Colour(dlg, "YEL", "SL");
    ClickTab(dlg, kNineCell);
    Colour(dlg, "TGR", "5T");
    Colour(dlg, "KGR", "1S");
    ClickTab(dlg, shown);
}

// Every pixel of the picture against the window surface's pixel that it enlarges.
QString PictureMismatch(const QImage &picture, const RasterSurface &surface, int scale)
{
    if (picture.size() != QSize(kDrawAreaWidth * scale, kDrawAreaHeight * scale))
        return QStringLiteral("picture is %1 x %2").arg(picture.width()).arg(picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const COLORREF shown = surface.GetPixel(kDrawAreaLeft + x / scale, kDrawAreaTop + y / scale);
            const QRgb pixel = picture.pixel(x, y);
            if (MakeColour(qRed(pixel), qGreen(pixel), qBlue(pixel)) != shown)
                return QStringLiteral("pixel (%1, %2) differs from the window").arg(x).arg(y);
        }
    }
    return {};
}

QImage ReadPicture(const QString &path)
{
    QImageReader reader(path, "png");
    return reader.read();
}

// What pngcheck finds in the file: empty when it found no error, else its report.
QString PngCheckFaults(const QString &path)
{
    QProcess check;
    check.start(QStringLiteral("pngcheck"), {QStringLiteral("-v"), path});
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
        QCOMPARE(picture.hasAlphaChannel(), false);
        // Two dozen colours: the file is indexed.
        QCOMPARE(picture.format(), QImage::Format_Indexed8);
        const QString mismatch = PictureMismatch(picture, dlg.Surface(), 4);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        for (const PictureText &text : DesignPictureTexts(kind, dlg.Canopies()))
            QCOMPARE(picture.text(QString::fromStdString(text.key)), QString::fromStdString(text.value));
        QCOMPARE(picture.text(QStringLiteral("Canopy")),
                 kind == kSevenCell ? QStringLiteral("7-cell canopy") : QStringLiteral("9-cell canopy"));
        QVERIFY(picture.text(QStringLiteral("Panels"))
                    .contains(kind == kSevenCell ? QStringLiteral("\n1T: RED\n")
                                                 : QStringLiteral("\n5T: TGR\n")));
        // Exporting is no change to the design.
        QVERIFY(dlg.IsModified());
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
        RasterSurface &surface = dlg.Surface();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                surface.SetPixel(kDrawAreaLeft + 100 + x, kDrawAreaTop + 120 + y,
                                 MakeColour(x * 6, y * 6, 77));
        const QString path = dir.filePath(QStringLiteral("many.png"));

        QCOMPARE(dlg.ExportPicture(path, 4), QString());

        const QString faults = PngCheckFaults(path);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const QImage picture = ReadPicture(path);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        const QString mismatch = PictureMismatch(picture, surface, 4);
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
        QCOMPARE(dialogs.asked.back().detail, QFileInfo(path).fileName() + QStringLiteral(": ") + reason);
        QCOMPARE(QFileInfo(path).isDir(), target == QStringLiteral("folder"));
        QVERIFY(!QFileInfo(path).isFile());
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
        QCOMPARE(fromFile.size(), QSize(kDrawAreaWidth * scale, kDrawAreaHeight * scale));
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
        QCOMPARE(picture.size(), QSize(kDrawAreaWidth * 2, kDrawAreaHeight * 2));
        QVERIFY(picture.text(QStringLiteral("Panels")).contains(QStringLiteral("5B: GOL")));
        QVERIFY(ReadAll(out + QStringLiteral("seven.pdf")).startsWith("%PDF"));
    }

    void previewShowsTheFormOnOnePage()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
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
        QVERIFY(dlg.IsModified());
    }
};

QTEST_MAIN(DesignPictureTest)
#include "DesignPictureTest.moc"
