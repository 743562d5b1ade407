#pragma once

#include <QString>

class ProgramSettings;
class QWidget;

// Where a file dialog over owner starts: the folder of the design shown, whose file the owner's window
// names as its file path; else the folder of the file last chosen in a file dialog, in this run or an
// earlier one; else the home folder. A folder that is no longer there is passed over.
QString DialogStartFolder(const QWidget *owner, const ProgramSettings &settings);

// Remembers the folder of a file the user chose, for the dialogs that follow.
void RememberDialogFolder(ProgramSettings &settings, const QString &chosenFile);
