#include "app/FileIconsByName.h"

#include <QFileInfo>
#include <QIcon>

QIcon FileIconsByName::icon(const QFileInfo &info) const
{
    if (info.isDir() || info.isRoot())
        return icon(QAbstractFileIconProvider::Folder);
    const QMimeType type = mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    const QIcon file = icon(QAbstractFileIconProvider::File);
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), file));
}

QString FileIconsByName::type(const QFileInfo &info) const
{
    // Qt's own words for a folder or a drive; everything else, a link to a file included, which Qt
    // would follow and read, by its name.
    if (info.isDir() || info.isRoot())
        return QFileIconProvider::type(info);
    return mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).comment();
}
