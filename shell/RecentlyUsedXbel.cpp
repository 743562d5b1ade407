#include "shell/RecentlyUsedXbel.h"

#include "desktopfiles/RecentHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

std::vector<RecentlyUsedEntry> ToEntries(const QList<RecentUse> &uses)
{
    std::vector<RecentlyUsedEntry> entries;
    entries.reserve(std::size_t(uses.size()));
    for (const RecentUse &use : uses)
        entries.push_back(ToRecentlyUsedEntry(use));
    return entries;
}

std::string ListFile()
{
    return QFile::encodeName(RecentlyUsedListPath()).toStdString();
}

} // namespace

RecentlyUsedEntry ToRecentlyUsedEntry(const RecentUse &use)
{
    return {QFile::encodeName(QDir::cleanPath(QFileInfo(use.path).absoluteFilePath())).toStdString(),
            use.time.toMSecsSinceEpoch()};
}

QByteArray WithRecentlyUsedEntries(const QByteArray &xbel, const QList<RecentUse> &uses)
{
    const std::string updated = WithRecentlyUsedEntries(
        std::string_view(xbel.constData(), std::size_t(xbel.size())), ToEntries(uses));
    return QByteArray(updated.data(), qsizetype(updated.size()));
}

QByteArray WithRecentlyUsedEntry(const QByteArray &xbel, const QString &path, const QDateTime &now)
{
    return WithRecentlyUsedEntries(xbel, {RecentUse{path, now}});
}

QString RecentlyUsedListPath()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/recently-used.xbel");
}

void AddToRecentlyUsed(DesignDisk &disk, const QList<RecentUse> &uses)
{
    NoteRecentlyUsed(disk, ListFile(), ToEntries(uses));
}

void AddToRecentlyUsed(DesignDisk &disk, const QString &path)
{
    AddToRecentlyUsed(disk, {RecentUse{path, QDateTime::currentDateTimeUtc()}});
}

void AddToRecentlyUsed(RecentHelper &helper, DesignDisk &disk, const QList<RecentUse> &uses)
{
    const std::string list = ListFile();
    const std::vector<RecentlyUsedEntry> untaken = helper.Note(list, ToEntries(uses)).untaken;
    if (!untaken.empty())
        NoteRecentlyUsed(disk, list, untaken);
}
