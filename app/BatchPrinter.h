#pragma once

#include "app/FormPrinter.h"
#include "batch/BatchShell.h"
#include "disk/DesignDisk.h"
#include "flight/Camera.h"
#include "flight/ColourVision.h"
#include "flight/Wing.h"

#include <QSize>

#include <array>
#include <ctime>
#include <memory>
#include <optional>

class CCanopyDesign;
class QPrinter;
struct BitmapFile;

// The shell of a command-line run, without a widget: each design is opened into an open design of its
// own, made afresh so that nothing of one design (an order detail its file lacks) reaches the next, and
// its form and picture are made by the same printing and picture code as the window's commands.
class BatchPrinter : public BatchShell
{
public:
    // Forms are dated `fixedDate`, a local time as mktime leaves it (its offset from UTC set), and so is
    // the creation date their files state; without one, by the clock as the run starts.
    BatchPrinter(const std::optional<std::tm> &fixedDate, int pictureScale);
    ~BatchPrinter() override;

    std::string OpenDesign(const std::string &path) override;
    std::string WriteForm(const std::string &path) override;
    std::string WritePicture(const std::string &path) override;
    std::string WriteView(const std::string &path) override;
    // The canopy in flight that WriteView writes.
    void SetView(FlightView view, Vision vision, QSize size)
    {
        flightView = view;
        flightVision = vision;
        flightSize = size;
    }
    // The pages of each form: the form alone unless asked.
    void SetFormPages(FormPages pages) { formPages = pages; }
    // From now on the picture is the thumbnail a file manager shows: scaled to fit a square of `size`
    // pixels.
    void MakeThumbnails(int size) { thumbnailSize = size; }
    // From now on every output waits until FinishOutputs puts those of many designs in place with one
    // sync of the disk (DesignDisk::HoldReplaces).
    void HoldOutputs() { disk.HoldReplaces(); }
    std::size_t WaitingOutputs() const override { return disk.HeldReplaces(); }
    std::vector<OutputFailure> FinishOutputs() override;
    // The disk's sync and renames of the group on any thread; the failures worded on this one.
    std::unique_ptr<OutputGroup> TakeWaitingOutputs() override;

private:
    // One for the whole run, so each output folder is searched for leftovers of killed runs once.
    DesignDisk disk;
    std::unique_ptr<CCanopyDesign> design;
    // One printer for every form of the run: making one asks the system for its printers each time
    // (a connection to the print service), which a PDF file does not need. Each form is a document of
    // its own, begun and ended on it, with the same settings, so the same bytes.
    std::unique_ptr<QPrinter> formPrinter;
    // The palette picture, decoded once for the whole run.
    std::unique_ptr<BitmapFile> palette;
    std::tm formDate{};
    bool dateFixed;
    int pictureScale;
    int thumbnailSize = 0;
    FormPages formPages = FormPages::FormOnly;
    FlightView flightView = FlightView::Below;
    Vision flightVision = Vision::Normal;
    QSize flightSize{1600, 900};
    // Each kind's wing, built for the first view of that kind and kept for the run.
    std::array<std::optional<Wing>, 2> wings;
};
