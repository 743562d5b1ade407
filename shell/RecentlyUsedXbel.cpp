#include "shell/RecentlyUsedXbel.h"

#include "disk/DesignDisk.h"
#include "shell/UserFileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <glib.h>
#include <memory>

namespace {

constexpr char kProgram[] = "Tovrila";
// GLib keeps it quoted for the shell and gives it back with the file's URI in place of %u.
constexpr char kExec[] = "tovrila %u";
constexpr char kMimeType[] = "application/x-tovrila-design";

struct BookmarksDeleter {
    void operator()(GBookmarkFile *list) const { g_bookmark_file_free(list); }
};
using Bookmarks = std::unique_ptr<GBookmarkFile, BookmarksDeleter>;
struct TimeDeleter {
    void operator()(GDateTime *time) const { g_date_time_unref(time); }
};
using Time = std::unique_ptr<GDateTime, TimeDeleter>;
struct TextDeleter {
    void operator()(char *text) const { g_free(text); }
};
using Text = std::unique_ptr<char, TextDeleter>;

Time ToGLib(const QDateTime &time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    const qint64 seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const Time whole(g_date_time_new_from_unix_utc(seconds));
    return Time(whole ? g_date_time_add(whole.get(), (ms - seconds * 1000) * 1000) : nullptr);
}

// Whether every entry would be written back, and read back to be written again: GLib drops, with a
// warning, an entry no program registered, and writes no program that registered it no times, so an
// entry whose programs all say count="0" would come back as one of no program, and the list written
// with it would be refused from then on.
bool KeepsEveryEntry(GBookmarkFile *list)
{
    gsize count = 0;
    char **uris = g_bookmark_file_get_uris(list, &count);
    bool kept = true;
    for (gsize i = 0; i < count && kept; ++i) {
        gsize programs = 0;
        char **names = g_bookmark_file_get_applications(list, uris[i], &programs, nullptr);
        kept = false;
        for (gsize p = 0; p < programs && !kept; ++p) {
            guint registered = 0;
            kept = g_bookmark_file_get_application_info(list, uris[i], names[p], nullptr, &registered,
                                                        nullptr, nullptr) &&
                   registered > 0;
        }
        g_strfreev(names);
    }
    g_strfreev(uris);
    return kept;
}

bool Note(GBookmarkFile *list, const RecentUse &use)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(QFileInfo(use.path).absoluteFilePath()));
    const Text uri(g_filename_to_uri(path.constData(), nullptr, nullptr));
    const Time time = ToGLib(use.time);
    if (!uri || !time)
        return false;
    const bool known = g_bookmark_file_has_item(list, uri.get());
    g_bookmark_file_set_mime_type(list, uri.get(), kMimeType);
    if (!g_bookmark_file_set_application_info(list, uri.get(), kProgram, kExec, -1, time.get(), nullptr))
        return false;
    // Last, since GLib renews the times of change itself on every change above.
    if (!known)
        g_bookmark_file_set_added_date_time(list, uri.get(), time.get());
    g_bookmark_file_set_modified_date_time(list, uri.get(), time.get());
    g_bookmark_file_set_visited_date_time(list, uri.get(), time.get());
    return true;
}

QByteArray Written(GBookmarkFile *list)
{
    gsize size = 0;
    const Text bytes(g_bookmark_file_to_data(list, &size, nullptr));
    return bytes ? QByteArray(bytes.get(), qsizetype(size)) : QByteArray();
}

QString ListPath()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/recently-used.xbel");
}

} // namespace

QByteArray WithRecentlyUsedEntries(const QByteArray &xbel, const QList<RecentUse> &uses)
{
    const Bookmarks list(g_bookmark_file_new());
    // GLib takes the bytes without a terminating NUL; its reader bounds the nesting itself, refusing any
    // element where the format has none, so a deeply nested file is refused at its first levels.
    if (!xbel.trimmed().isEmpty() &&
        (!g_bookmark_file_load_from_data(list.get(), xbel.constData(), gsize(xbel.size()), nullptr) ||
         !KeepsEveryEntry(list.get())))
        return {};
    const Bookmarks alone(g_bookmark_file_new());
    for (const RecentUse &use : uses)
        if (!Note(list.get(), use) || !Note(alone.get(), use))
            return {};
    const QByteArray updated = Written(list.get());
    // What GLib wrote itself it writes back the same; a list it would make larger than the program's own
    // entries add (one that another writer packed tighter) is left as it is.
    if (updated.isEmpty() || updated.size() > xbel.size() + Written(alone.get()).size())
        return {};
    return updated;
}

QByteArray WithRecentlyUsedEntry(const QByteArray &xbel, const QString &path, const QDateTime &now)
{
    return WithRecentlyUsedEntries(xbel, {RecentUse{path, now}});
}

void AddToRecentlyUsed(DesignDisk &disk, const QList<RecentUse> &uses)
{
    const QString list = ListPath();
    const UserFile old = ReadUserFile(list, kMaxRecentlyUsedSize);
    if (old.state == UserFile::State::Refused)
        return;
    if (old.state == UserFile::State::Missing && !QDir().mkpath(QFileInfo(list).absolutePath()))
        return;
    const QByteArray updated = WithRecentlyUsedEntries(old.bytes, uses);
    if (!updated.isEmpty())
        disk.Replace(QFile::encodeName(list).toStdString(),
                     std::string_view(updated.constData(), std::size_t(updated.size())));
}

void AddToRecentlyUsed(DesignDisk &disk, const QString &path)
{
    AddToRecentlyUsed(disk, {RecentUse{path, QDateTime::currentDateTimeUtc()}});
}
