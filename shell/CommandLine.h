#pragma once

#include "batch/BatchRun.h"
#include "flight/Camera.h"
#include "flight/ColourVision.h"
#include "shell/UiLanguage.h"

#include <QString>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

// What the program knows of itself and its setting when it reads its arguments.
struct ProgramSetting {
    QString version;   // "1.0.0"
    QString copyright; // "Copyright (c) YEAR HOLDERS", as LICENSE states it
    // A display to open: DISPLAY or WAYLAND_DISPLAY set, or a platform named by QT_QPA_PLATFORM.
    bool display = true;
};

// What the program was asked to do by its arguments, read before any window system is reached.
struct CommandLine {
    enum class Action {
        Run,       // the main window, with startFile opened at start when one is given
        Batch,     // the jobs, without a window
        Thumbnail, // the thumbnail of one design, its one job, without a window
        Exit,      // print `text` (to the standard output when status is 0, else to the error output) and end
    };
    Action action = Action::Run;
    int status = 0;
    QString text;
    // Paths are the bytes the arguments hold, whatever the locale: a name that is no UTF-8 stays the
    // name of its file.
    std::string startFile;
    std::vector<BatchJob> jobs;
    std::vector<std::string> folders; // to make before the jobs
    std::optional<std::tm> date;      // the forms' date, as mktime leaves it; the clock's when not given
    int scale = 4;                    // the picture's pixels per pixel of the window
    int processes = 0;                // designs made at once; 0 for one per usable processor
    int thumbnailSize = 0;            // the thumbnail's longer side; its job's picture is the thumbnail
    bool withPicture = false;         // the forms go with their picture page
    // The canopy in flight that --export-view writes.
    FlightView view = FlightView::Below;
    Vision vision = Vision::Normal;
    int viewWidth = 1600;
    int viewHeight = 900;
};

// Reads the arguments, the program's name first, in the GNU way: long options with unique
// abbreviations and "=VALUE" or the next argument, short ones clustered, "--" ending them. A wrong
// command line is one line and a hint to --help, with status 2. Qt's own options (-platform, -style,
// ...) are let through for the application object, which takes them out of the arguments itself.
CommandLine ParseCommandLine(const std::vector<std::string> &arguments, const ProgramSetting &setting);

// The language --lang names, read from the arguments as ParseCommandLine reads them, so that main can
// load it before the rest is read and its help and complaints are in that language; nothing without
// the option or with a value it refuses.
std::optional<UiLanguage> LanguageOption(const std::vector<std::string> &arguments);
