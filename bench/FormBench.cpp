// The batch's PDF part against its anchor: the order form of a design printed to a PDF file as the
// command line prints it (PrintFormOn on the run's one high-resolution QPrinter), and the bare QPrinter
// page of bench/BarePrint.cpp, the design's text line after line in the fixed-pitch font, each into a
// file of its own in a temporary folder. Both run in a process that keeps FreeType's glyphs for the run, as
// the program does (app/GlyphIndexCache.cpp is linked in), so the per-file work is what is compared.
#include "Ratios.h"
#include "app/FormPrinter.h"
#include "disk/DesignDisk.h"
#include "model/CanopyDesign.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <ctime>
#include <fstream>

namespace {

const char kDesign[] =
    "9-cell canopy\r\nName: VELLARO 1\r\nSize: 170\r\nLinks: Softlink\r\nLines: Microline 725\r\n"
    "Comment: 22\r\nOrder 1\r\nsecond line\r\n\r\n  Top:\r\n1T: RED\r\n2T: WHT\r\n3T: BLK\r\n"
    "4T: NBL\r\n5T: YEL\r\n6T: GOL\r\n7T: TUR\r\n8T: ORN\r\n9T: SIL\r\n";

struct Folder {
    QTemporaryDir dir;
    std::string design = dir.filePath(QStringLiteral("wing.txt")).toStdString();
    Folder() { std::ofstream(design, std::ios::binary) << kDesign; }
};

void DesignForm(benchmark::State &state)
{
    Folder folder;
    DesignDisk disk;
    CCanopyDesign design;
    if (design.OpenFile(disk, folder.design)) {
        state.SkipWithError("the design cannot be read");
        return;
    }
    std::tm date{};
    date.tm_year = 126;
    date.tm_mon = 2;
    date.tm_mday = 14;
    int i = 0;
    // One printer for the run, as the command line keeps it.
    QPrinter printer(QPrinter::HighResolution);
    PrepareFormPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    for (auto _ : state) {
        printer.setOutputFileName(folder.dir.filePath(QStringLiteral("form%1.pdf").arg(i++ % 64)));
        if (!PrintFormOn(printer, design, date, FormPages::FormOnly))
            state.SkipWithError("the form was not printed");
    }
}
BENCHMARK(DesignForm)->Unit(benchmark::kMillisecond);

// bench/BarePrint.cpp's page, the same calls for the same text.
void BarePage(benchmark::State &state)
{
    Folder folder;
    QStringDecoder cp1251("windows-1251");
    const QString text = cp1251(QByteArray(kDesign));
    int i = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Canopy"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.dir.filePath(QStringLiteral("bare%1.pdf").arg(i++ % 64)));
        QPainter painter;
        if (!painter.begin(&printer)) {
            state.SkipWithError("the page was not printed");
            break;
        }
        QFont font(QStringLiteral("Courier"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(printer.resolution() / 6);
        painter.setFont(font);
        const int step = printer.resolution() / 7;
        int y = printer.resolution() / 2;
        for (const QString &line : text.split(QStringLiteral("\r\n"))) {
            painter.drawText(printer.resolution() / 2, y, line);
            y += step;
        }
        painter.end();
    }
}
BENCHMARK(BarePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv, {{"DesignForm", "BarePage"}});
}
