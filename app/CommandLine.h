#pragma once

#include "design/BatchRun.h"

#include <QString>
#include <QStringList>

#include <ctime>
#include <optional>
#include <vector>

// What the program was asked to do by its arguments, read before any window system is reached.
struct CommandLine {
    enum class Action {
        Run,   // the main window, with startFile opened at start when one is given
        Batch, // the jobs, without a window
        Exit,  // print `text` (to the standard output when status is 0, else to the error output) and end
    };
    Action action = Action::Run;
    int status = 0;
    QString text;
    QString startFile;
    std::vector<BatchJob> jobs;
    std::optional<std::tm> date; // the forms' date; the clock's when not given
    int scale = 4;               // the picture's pixels per pixel of the window
};

// Reads the arguments, the program's name first. Qt's own options (-platform, -style, ...) are let
// through for the application object, which takes them out of the arguments itself.
CommandLine ParseCommandLine(const QStringList &arguments, const QString &version);
