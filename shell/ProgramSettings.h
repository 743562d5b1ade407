#pragma once

#include <QSettings>
#include <QVariant>

// The program's own settings, kept in ~/.config/tovrila/tovrila.conf (under $XDG_CONFIG_HOME when that
// is set). A file that cannot be read or does not parse is ignored: every value reads as absent, and
// nothing is written over it, so what it holds is not lost to a rewrite. The file is judged when the
// settings are opened; Qt tells that only to the first QSettings of a file in a process, so the program
// opens them once for its run.
class ProgramSettings
{
public:
    ProgramSettings();

    QVariant Value(QAnyStringView key) const;
    // Written to the file at once, for a run that follows.
    void SetValue(QAnyStringView key, const QVariant &value);

private:
    QSettings settings;
    bool usable;
};
