// The anchor of the batch measure: a bare Qt program that does for every design what the batch does with
// Qt alone. It prints the design's text, line after line in the order form's fixed-pitch font, on one
// page to a PDF file with QPrinter, and writes a picture of the program's size as a PNG file with
// QImage::save and Qt's defaults, both named after the design in the output folder. The picture's pixels
// are taken from a file once, so the PNG writer has the program's kind of picture to encode.
// scripts/batch-speed.sh times it beside `tovrila --print-pdf DIR/ --export-png DIR/` on the same designs.
//
// Usage: batch_bare OUTPUT_FOLDER PICTURE.png DESIGN...
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QStringDecoder>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("usage: batch_bare OUTPUT_FOLDER PICTURE.png DESIGN...\n", stderr);
        return 2;
    }
    // Like the program's batch, it runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QImage picture = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        std::fputs("batch_bare: the picture cannot be read\n", stderr);
        return 2;
    }
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        const QString design = QString::fromLocal8Bit(argv[i]);
        QFile file(design);
        if (!file.open(QIODevice::ReadOnly)) {
            status = 1;
            continue;
        }
        QStringDecoder cp1251("windows-1251");
        const QString text = cp1251(file.readAll());
        const QString name = folder + QLatin1Char('/') + QFileInfo(design).completeBaseName();

        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Canopy"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name + QStringLiteral(".pdf"));
        QPainter painter;
        if (!painter.begin(&printer)) {
            status = 1;
            continue;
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
        if (!painter.end())
            status = 1;

        QImage copy = picture;
        // The texts the program's picture carries: the kind line and the panel section.
        copy.setText(QStringLiteral("Canopy"), text.section(QStringLiteral("\r\n"), 0, 0));
        copy.setText(QStringLiteral("Panels"), text.mid(text.indexOf(QStringLiteral("  Top:"))).trimmed());
        if (!copy.save(name + QStringLiteral(".png")))
            status = 1;
    }
    return status;
}
