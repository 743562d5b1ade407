#include "desktopfiles/RecentlyUsedXbel.h"

#include "desktopfiles/UserFileRead.h"
#include "disk/DesignDisk.h"

#include <cerrno>
#include <glib.h>
#include <memory>
#include <sys/stat.h>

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

Time ToGLib(std::int64_t ms)
{
    const std::int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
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

bool Note(GBookmarkFile *list, const RecentlyUsedEntry &entry)
{
    // GLib takes the path's bytes as they are, escaping every byte outside the URI's own, so a name in
    // any encoding is the same file again when a reader turns the URI back into a path.
    const Text uri(entry.path.find('\0') == std::string::npos
                       ? g_filename_to_uri(entry.path.c_str(), nullptr, nullptr)
                       : nullptr);
    const Time time = ToGLib(entry.msecs);
    if (!uri || !time)
        return false;
    const bool known = g_bookmark_file_has_item(list, uri.get());
    g_bookmark_file_set_mime_type(list, uri.get(), kMimeType);
    // One use more, unless the count is at its end already (GLib reads a longer digit string as the
    // largest count or past it): one more would wrap to none, and GLib drops a program of no uses.
    guint uses = 0;
    const bool atTheEnd =
        g_bookmark_file_get_application_info(list, uri.get(), kProgram, nullptr, &uses, nullptr, nullptr) &&
        uses >= guint(G_MAXINT);
    if (!g_bookmark_file_set_application_info(list, uri.get(), kProgram, kExec, atTheEnd ? G_MAXINT : -1,
                                              time.get(), nullptr))
        return false;
    // Last, since GLib renews the times of change itself on every change above.
    if (!known)
        g_bookmark_file_set_added_date_time(list, uri.get(), time.get());
    g_bookmark_file_set_modified_date_time(list, uri.get(), time.get());
    g_bookmark_file_set_visited_date_time(list, uri.get(), time.get());
    return true;
}

std::string Written(GBookmarkFile *list)
{
    gsize size = 0;
    const Text bytes(g_bookmark_file_to_data(list, &size, nullptr));
    return bytes ? std::string(bytes.get(), size) : std::string();
}

bool IsBlank(std::string_view bytes)
{
    return bytes.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

// The folders of `path`'s folder, made where missing (as mkdir -p makes them).
bool MakeFolderOf(const std::string &path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string folder = path.substr(0, slash);
    for (std::string::size_type at = 1; at != std::string::npos;) {
        at = folder.find('/', at + 1);
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat made {
    };
    return stat(folder.c_str(), &made) == 0 && S_ISDIR(made.st_mode);
}

} // namespace

std::string WithRecentlyUsedEntries(std::string_view xbel, const std::vector<RecentlyUsedEntry> &entries)
{
    const Bookmarks list(g_bookmark_file_new());
    // GLib takes the bytes without a terminating NUL; its reader bounds the nesting itself, refusing any
    // element where the format has none, so a deeply nested file is refused at its first levels.
    if (!IsBlank(xbel) &&
        (!g_bookmark_file_load_from_data(list.get(), xbel.data(), gsize(xbel.size()), nullptr) ||
         !KeepsEveryEntry(list.get())))
        return {};
    const Bookmarks alone(g_bookmark_file_new());
    for (const RecentlyUsedEntry &entry : entries)
        if (!Note(list.get(), entry) || !Note(alone.get(), entry))
            return {};
    std::string updated = Written(list.get());
    // What GLib wrote itself it writes back the same; a list it would make larger than the program's own
    // entries add (one that another writer packed tighter) is left as it is.
    if (updated.empty() || updated.size() > xbel.size() + Written(alone.get()).size())
        return {};
    return updated;
}

ListUpdate NoteRecentlyUsed(DesignDisk &disk, const std::string &list,
                            const std::vector<RecentlyUsedEntry> &entries)
{
    if (list.empty() || list.front() != '/')
        return ListUpdate::Refused;
    const DesktopFile old = ReadDesktopFile(list, kMaxRecentlyUsedSize);
    if (old.state == DesktopFile::State::Refused)
        return ListUpdate::Refused;
    if (old.state == DesktopFile::State::Missing && !MakeFolderOf(list))
        return ListUpdate::NotWritten;
    const std::string updated = WithRecentlyUsedEntries(old.bytes, entries);
    if (updated.empty())
        return ListUpdate::Refused;
    return disk.Replace(list, updated) ? ListUpdate::NotWritten : ListUpdate::Noted;
}
