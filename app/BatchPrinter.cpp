#include "app/BatchPrinter.h"

#include "app/DesignForm.h"
#include "app/FormPrinter.h"
#include "disk/FileErrorReason.h"
#include "engine/CanopySet.h"
#include "model/CanopyDesign.h"
#include "order/PdfDate.h"
#include "picture/BitmapFile.h"
#include "shell/DesignPictureFile.h"
#include "shell/FlightPicture.h"
#include "shell/UserTexts.h"

#include <QFile>
#include <QPrinter>

namespace {

// The file states when it was made, which Qt takes from the clock; a fixed date replaces it so the same
// call makes the same bytes. The date is local time, which states its own offset from UTC.
bool StampCreationDate(std::string &pdf, const std::tm &localTime)
{
    return StampPdfCreationDate(pdf, localTime, localTime.tm_gmtoff);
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
    const QByteArray bmp = picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
    palette = std::make_unique<BitmapFile>(
        DecodeBitmapFile({bmp.constData(), static_cast<std::size_t>(bmp.size())}));
}

BatchPrinter::~BatchPrinter() = default;

std::string BatchPrinter::OpenDesign(const std::string &path)
{
    design = std::make_unique<CCanopyDesign>();
    design->SetPalettePicture(*palette);
    if (const FileError error = design->OpenFile(disk, path)) {
        design.reset();
        return FileErrorText(*error).toStdString();
    }
    return {};
}

std::string BatchPrinter::WriteForm(const std::string &path)
{
    if (!formPrinter) {
        formPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        PrepareFormPrinter(*formPrinter);
        formPrinter->setOutputFormat(QPrinter::PdfFormat);
    }
    QPrinter &printer = *formPrinter;
    const auto stamp = [this](std::string &pdf) { return !dateFixed || StampCreationDate(pdf, formDate); };
    return WriteDesignForm(disk, printer, path, *design, formDate, formPages, stamp).toStdString();
}

std::string BatchPrinter::WritePicture(const std::string &path)
{
    const FileError error = thumbnailSize > 0 ? WriteDesignThumbnail(disk, path, *design, thumbnailSize)
                                              : WriteDesignPicture(disk, path, *design, pictureScale);
    return FileErrorText(error).toStdString();
}

std::vector<BatchShell::OutputFailure> BatchPrinter::FinishOutputs()
{
    std::vector<OutputFailure> failures;
    for (const DesignDisk::HeldFailure &failure : disk.FinishHeldReplaces())
        failures.push_back({failure.path, FileErrorText(failure.reason).toStdString()});
    return failures;
}

namespace {

class HeldOutputs : public BatchShell::OutputGroup
{
public:
    HeldOutputs(const DesignDisk &disk, DesignDisk::HeldGroup group) : disk(disk), group(std::move(group)) {}

    void Finish() override { failures = disk.FinishHeld(group); }
    std::vector<BatchShell::OutputFailure> Failures() override
    {
        std::vector<BatchShell::OutputFailure> worded;
        for (const DesignDisk::HeldFailure &failure : failures)
            worded.push_back({failure.path, FileErrorText(failure.reason).toStdString()});
        return worded;
    }

private:
    const DesignDisk &disk;
    DesignDisk::HeldGroup group;
    std::vector<DesignDisk::HeldFailure> failures;
};

} // namespace

std::unique_ptr<BatchShell::OutputGroup> BatchPrinter::TakeWaitingOutputs()
{
    return std::make_unique<HeldOutputs>(disk, disk.TakeHeldReplaces());
}

std::string BatchPrinter::WriteView(const std::string &path)
{
    const CanopyKind kind = design->ShownKind();
    std::optional<Wing> &wing = wings[static_cast<std::size_t>(kind)];
    if (!wing)
        wing = BuildWing(kind);
    const QImage picture =
        FlightViewImage(*wing, *design->Canopies().View(kind), flightView, flightVision, flightSize);
    return FileErrorText(WriteFlightView(disk, path, *design, picture)).toStdString();
}
