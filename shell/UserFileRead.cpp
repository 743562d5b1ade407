#include "shell/UserFileRead.h"

#include <QFile>

UserFile ReadUserFile(const QString &path, qint64 limit)
{
    const DesktopFile read = ReadDesktopFile(QFile::encodeName(path).toStdString(), limit);
    if (read.state != DesktopFile::State::Read)
        return {read.state, {}};
    return {read.state, QByteArray(read.bytes.data(), qsizetype(read.bytes.size()))};
}
