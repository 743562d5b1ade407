#pragma once

#include "desktopfiles/UserFileRead.h"

#include <QByteArray>
#include <QString>

// A file of the user's desktop as ReadDesktopFile takes it, its bytes for Qt.
struct UserFile {
    using State = DesktopFile::State;
    State state = State::Refused;
    QByteArray bytes;
};

// ReadDesktopFile at a path given as Qt gives it: a regular file of at most `limit` bytes is read,
// anything else refused without a byte read and without waiting.
UserFile ReadUserFile(const QString &path, qint64 limit);
