#include "app/BatchPrinter.h"

#include "app/DesignFiles.h"
#include "app/DesignPicture.h"
#include "app/FormPrinter.h"
#include "app/UserTexts.h"
#include "design/FileErrorReason.h"
#include "order/PdfDate.h"
#include "window/CanopyDesign.h"

#include <QFile>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

std::string InputOutputError()
{
    return FileErrorText(FileErrorReason::InputOutput).toStdString();
}

// The file states when it was made, which Qt takes from the clock; a fixed date replaces it so the same
// call makes the same bytes.
bool StampCreationDate(std::string &pdf, std::tm localTime)
{
    const std::time_t time = std::mktime(&localTime);
    std::tm utc{};
    return time != -1 && gmtime_r(&time, &utc) && ReplacePdfCreationDate(pdf, utc);
}

// Replaces the file at `path` with `bytes` through Save's own path.
std::string WriteReplacing(const std::string &path, const std::string &bytes)
{
    const QString name = QString::fromStdString(path);
    QSaveFile file(name);
    const QString reason = SaveDesignFile(file, bytes);
    if (reason.isEmpty())
        RemoveLeftSaves(name);
    return reason.toStdString();
}

} // namespace

BatchPrinter::BatchPrinter(const std::optional<std::tm> &fixedDate, int pictureScale)
    : dateFixed(fixedDate.has_value()), pictureScale(pictureScale)
{
    if (fixedDate) {
        formDate = *fixedDate;
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &formDate);
    }
    QFile picture(QStringLiteral(":/palette.bmp"));
    if (picture.open(QIODevice::ReadOnly))
        palette = picture.readAll();
}

BatchPrinter::~BatchPrinter() = default;

std::string BatchPrinter::OpenDesign(const std::string &path)
{
    design = std::make_unique<CCanopyDesign>();
    design->SetPalettePicture({palette.constData(), static_cast<std::size_t>(palette.size())});
    design->SamplePalette();
    OrderDetails read = design->Details();
    CCanopySet colours;
    CanopyKind kind = -1;
    const QString reason = OpenDesignFile(QString::fromStdString(path), read, colours, kind);
    if (!reason.isEmpty()) {
        design.reset();
        return reason.toStdString();
    }
    design->Load(kind, read, colours, path);
    return {};
}

std::string BatchPrinter::WriteForm(const std::string &path)
{
    // The printer writes its file as it goes and reports no failed write, so it prints to a draft; the
    // form replaces the file only through Save's own path, once the draft is known to be whole.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return InputOutputError();
    const QString draft = scratch.filePath(QStringLiteral("form.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    PrepareFormPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(draft);
    if (!PrintFormOn(printer, design->Details(), design->Canopies(), design->ShownKind(), formDate))
        return InputOutputError();
    QFile file(draft);
    if (!file.open(QIODevice::ReadOnly))
        return InputOutputError();
    const QByteArray bytes = file.readAll();
    std::string pdf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!bytes.trimmed().endsWith("%%EOF") || (dateFixed && !StampCreationDate(pdf, formDate)))
        return InputOutputError();
    return WriteReplacing(path, pdf);
}

std::string BatchPrinter::WritePicture(const std::string &path)
{
    const QByteArray png =
        PngBytes(DesignPicture(design->Surface(), design->ShownKind(), design->Canopies(), pictureScale));
    if (png.isEmpty())
        return InputOutputError();
    return WriteReplacing(path, png.toStdString());
}
