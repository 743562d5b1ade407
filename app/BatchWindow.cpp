#include "app/BatchWindow.h"

#include "app/FormPrinter.h"
#include "app/MainDlg.h"
#include "design/FileErrorReason.h"
#include "order/PdfDate.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <cerrno>

namespace {

// The PDF file states when it was made, which Qt takes from the clock; a fixed date replaces it so the
// same call makes the same bytes.
bool StampCreationDate(const QString &path, std::tm localTime)
{
    const std::time_t time = std::mktime(&localTime);
    std::tm utc{};
    if (time == -1 || !gmtime_r(&time, &utc))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray bytes = file.readAll();
    std::string pdf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!ReplacePdfCreationDate(pdf, utc))
        return false;
    return file.seek(0) && file.write(pdf.data(), static_cast<qint64>(pdf.size())) == bytes.size();
}

} // namespace

BatchWindow::BatchWindow(const std::optional<std::tm> &fixedDate, int pictureScale)
    : dateFixed(fixedDate.has_value()), pictureScale(pictureScale)
{
    if (fixedDate) {
        formDate = *fixedDate;
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &formDate);
    }
}

BatchWindow::~BatchWindow() = default;

std::string BatchWindow::OpenDesign(const std::string &path)
{
    window = std::make_unique<CMainDlg>(dialogs);
    return window->OpenFromOutside(QString::fromStdString(path)).toStdString();
}

std::string BatchWindow::WriteForm(const std::string &path)
{
    const QString file = QString::fromStdString(path);
    QPrinter printer(QPrinter::HighResolution);
    PrepareFormPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    if (window->PrintForm(printer, formDate)) {
        if (dateFixed && !StampCreationDate(file, formDate))
            return FileErrorReason(EIO);
        return {};
    }
    // The printer tells no reason; the usual ones are looked for.
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    int error = EIO;
    if (info.isDir())
        error = EISDIR;
    else if (!folder.isDir())
        error = ENOENT;
    else if (!(info.exists() ? info.isWritable() : folder.isWritable()))
        error = EACCES;
    return FileErrorReason(error);
}

std::string BatchWindow::WritePicture(const std::string &path)
{
    return window->ExportPicture(QString::fromStdString(path), pictureScale).toStdString();
}
