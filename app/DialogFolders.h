#pragma once

#include <QString>

class ProgramSettings;
class QWidget;

// Where a file dialog over owner starts: the folder of the design shown, whose file the owner's window
// names as its file path; else the folder last remembered, in this run or an earlier one; else the home
// folder. A folder that is gone, cannot be read or is a usable start for no dialog (below) is passed over.
QString DialogStartFolder(const QWidget *owner, const ProgramSettings &settings);

// A folder a dialog may start in: there, readable and searchable, and on a file system of files, not on
// one of the kernel's pseudo file systems (proc, sysfs, devtmpfs and the like), whose entries a dialog
// cannot list safely.
bool IsDialogFolder(const QString &folder);

// Remembers the folder of a file that a Save, Open or export has just written or read, for the dialogs
// that follow; a folder IsDialogFolder refuses is not remembered. Only a file that was used is passed
// here, never one that was merely chosen: a failed save to /proc leaves the folder remembered before.
void RememberDialogFolder(ProgramSettings &settings, const QString &usedFile);
