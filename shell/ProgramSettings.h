#pragma once

#include "disk/DesignDisk.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The program's own settings, kept in ~/.config/tovrila/tovrila.conf (under $XDG_CONFIG_HOME when that
// is set, or where QSettings::setPath puts the user's settings) in Qt's INI form. The file is read only
// when it is a regular file of at most kMaxSize bytes (ReadUserFile: a FIFO, a device or a link to one
// is never waited on) that holds settings and nothing else: every line a [group], a key=value or
// blank, and no value of a nested kind (Qt's @Variant, whose reading nests without a bound). Anything
// else is ignored and kept: every value reads as absent and nothing is written over it, so what it holds
// is not lost to a rewrite — nor, through a link, what the link names. A value is written by reading
// the file again, so what another run wrote meanwhile stays, and replacing it whole as every file of the
// program is replaced; the file grows by that value only.
class ProgramSettings
{
public:
    // A settings file is a few kilobytes: ten recent designs and a folder.
    static constexpr qint64 kMaxSize = 1 << 20;

    ProgramSettings();

    QVariant Value(QAnyStringView key) const;
    // Written to the file at once, for a run that follows.
    void SetValue(QAnyStringView key, const QVariant &value);

    // The settings a file's bytes hold; false when the bytes are no settings file by the rules above.
    static bool Parse(const QByteArray &bytes, QVariantMap &values);

private:
    // False when the file is no settings file, which is then no longer used.
    bool Reread();

    QString path;
    QVariantMap values;
    bool usable = false;
    DesignDisk disk;
};
