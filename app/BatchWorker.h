#pragma once

#include "app/BatchPrinter.h"

#include <QGuiApplication>

#include <ctime>
#include <optional>

// The shell of one process of a command-line run: an application object of its own, which the printer
// needs for its fonts, on the platform the process was given (offscreen for a run without a window),
// and the printer. Made in the process that runs the jobs, after any fork.
class BatchWorker : public BatchShell
{
public:
    BatchWorker(const std::optional<std::tm> &fixedDate, int pictureScale);

    std::string OpenDesign(const std::string &path) override { return printer.OpenDesign(path); }
    std::string WriteForm(const std::string &path) override { return printer.WriteForm(path); }
    std::string WritePicture(const std::string &path) override { return printer.WritePicture(path); }
    std::size_t WaitingOutputs() const override { return printer.WaitingOutputs(); }
    std::vector<OutputFailure> FinishOutputs() override { return printer.FinishOutputs(); }
    std::unique_ptr<OutputGroup> TakeWaitingOutputs() override { return printer.TakeWaitingOutputs(); }
    std::string WriteView(const std::string &path) override { return printer.WriteView(path); }
    BatchPrinter &Printer() { return printer; }

private:
    // The application keeps these for its whole life; no option of the command line reaches it.
    int argc = 1;
    char name[8] = "tovrila";
    char *argv[2] = {name, nullptr};
    QGuiApplication application;
    BatchPrinter printer;
};
