#include "app/RecentDesigns.h"

#include "shell/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr QLatin1StringView kRecentFiles("recent/files");

QString Absolute(const QString &path)
{
    // Two spellings of one file must compare equal: "/a/../b" becomes "/b".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

RecentDesigns::RecentDesigns(ProgramSettings &settings, DesignDisk &, QObject *parent)
    : QObject(parent), settings(settings)
{
    // A hand-edited list may hold anything; only absolute paths are taken, each once.
    for (const QString &path : settings.Value(kRecentFiles).toStringList())
        if (QDir::isAbsolutePath(path) && !files.contains(Absolute(path)) && files.size() < kLimit)
            files.append(Absolute(path));
}

void RecentDesigns::Add(const QString &path)
{
    const QString absolute = Absolute(path);
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kLimit)
        files.removeLast();
    Store();
    desktop.Add(absolute);
}

void RecentDesigns::Remove(const QString &path)
{
    if (files.removeAll(Absolute(path)) > 0)
        Store();
}

void RecentDesigns::Clear()
{
    if (files.isEmpty())
        return;
    files.clear();
    Store();
}

void RecentDesigns::Store()
{
    settings.SetValue(kRecentFiles, files);
    emit changed();
}
