#include "app/BatchWindow.h"

#include "app/FormPrinter.h"
#include "app/MainDlg.h"
#include "design/FileErrorReason.h"
#include "order/PdfDate.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <cerrno>

namespace {

// The file states when it was made, which Qt takes from the clock; a fixed date replaces it so the same
// call makes the same bytes.
bool StampCreationDate(std::string &pdf, std::tm localTime)
{
    const std::time_t time = std::mktime(&localTime);
    std::tm utc{};
    return time != -1 && gmtime_r(&time, &utc) && ReplacePdfCreationDate(pdf, utc);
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
    // The printer writes its file as it goes and reports no failed write, so it prints to a draft; the
    // form replaces the file only through Save's own path, once the draft is known to be whole.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return FileErrorReason(EIO);
    const QString draft = scratch.filePath(QStringLiteral("form.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    PrepareFormPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(draft);
    if (!window->PrintForm(printer, formDate))
        return FileErrorReason(EIO);
    QFile file(draft);
    if (!file.open(QIODevice::ReadOnly))
        return FileErrorReason(EIO);
    const QByteArray bytes = file.readAll();
    std::string pdf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!bytes.trimmed().endsWith("%%EOF") || (dateFixed && !StampCreationDate(pdf, formDate)))
        return FileErrorReason(EIO);
    return window->WriteReplacing(QString::fromStdString(path), pdf).toStdString();
}

std::string BatchWindow::WritePicture(const std::string &path)
{
    return window->ExportPicture(QString::fromStdString(path), pictureScale).toStdString();
}
