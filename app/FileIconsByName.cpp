#include "app/FileIconsByName.h"

#include <QFileInfo>
#include <QIcon>

namespace {

bool IsFile(const QFileInfo &info)
{
    return !info.isDir() && !info.isSymLink() && !info.isRoot();
}

} // namespace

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
    if (!IsFile(info))
        return QFileIconProvider::type(info);
    return mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).comment();
}
