#include "shell/UserFileRead.h"

#include "desktopfiles/UserFileRead.h"

#include <QFile>

UserFile ReadUserFile(const QString &path, qint64 limit)
{
    const DesktopFile read = ReadDesktopFile(QFile::encodeName(path).toStdString(), limit);
    switch (read.state) {
    case DesktopFile::State::Missing:
        return {UserFile::State::Missing, {}};
    case DesktopFile::State::Read:
        return {UserFile::State::Read, QByteArray(read.bytes.data(), qsizetype(read.bytes.size()))};
    case DesktopFile::State::Refused:
        break;
    }
    return {};
}
