#pragma once

#include "app/NoDialogs.h"
#include "design/BatchShell.h"
#include "design/DesignDisk.h"

#include <ctime>
#include <memory>
#include <optional>

class CMainDlg;

// The shell of a command-line run: a main window that is never shown, made afresh for every design so
// that nothing of one design (an order detail its file lacks) reaches the next. Designs are read, forms
// printed and pictures written by the window's own commands.
class BatchWindow : public BatchShell
{
public:
    // Forms are dated `fixedDate`, and so is the creation date their files state; without one, by the
    // clock as the run starts.
    BatchWindow(const std::optional<std::tm> &fixedDate, int pictureScale);
    ~BatchWindow() override;

    std::string OpenDesign(const std::string &path) override;
    std::string WriteForm(const std::string &path) override;
    std::string WritePicture(const std::string &path) override;

private:
    NoDialogs dialogs;
    // One for the whole run, shared by every design's window, so each output folder is searched for
    // leftovers of killed runs once.
    DesignDisk disk;
    std::unique_ptr<CMainDlg> window;
    std::tm formDate{};
    bool dateFixed;
    int pictureScale;
};
