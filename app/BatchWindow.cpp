/*
 * Runs designs through a main window that stays hidden and is replaced for each file. OpenDesign
 * creates the window and loads the file; WriteForm and WritePicture then act on that window, so
 * they need an earlier OpenDesign. The date for the forms is settled once in the constructor.
 */
#include "app/BatchWindow.h"

#include "app/FormFile.h"
#include "app/FormPrinter.h"
#include "app/MainDlg.h"
#include "order/PdfDate.h"

#include <QPrinter>

namespace {

// The file states when it was made, which Qt takes from the clock; a fixed date replaces it so the same
// call makes the same bytes.
bool StampCreationDate(std::string &pdf, std::tm localTime)
{
    // mktime may adjust the struct it is given, here a copy, so formDate stays as it was. A result
    // of -1 counts as failure and leaves the PDF unstamped.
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
    window->SetDisk(disk);
    return window->OpenFromOutside(QString::fromStdString(path)).toStdString();
}

std::string BatchWindow::WriteForm(const std::string &path)
{
    QPrinter printer(QPrinter::HighResolution);
    PrepareFormPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto print = [this](QPrinter &draft) { return window->PrintForm(draft, formDate); };
    // Without a fixed date the file keeps the date Qt gave it.
    const auto stamp = [this](std::string &pdf) { return !dateFixed || StampCreationDate(pdf, formDate); };
    return WriteFormFile(disk, printer, QString::fromStdString(path), print, stamp).toStdString();
}

std::string BatchWindow::WritePicture(const std::string &path)
{
    return window->ExportPicture(QString::fromStdString(path), pictureScale).toStdString();
}
