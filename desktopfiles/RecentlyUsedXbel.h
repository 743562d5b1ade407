#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DesignDisk;

// The desktop's list of recently used files, ~/.local/share/recently-used.xbel (under $XDG_DATA_HOME
// when that is set), in the XBEL form of the freedesktop.org desktop bookmarks, read and written by
// GLib's GBookmarkFile as GTK does: GNOME's file chooser and file manager list a design there under
// "Recent". Plain C++ over GLib, so the short-lived tovrila-recent runs it without Qt.

// The largest list that is read. A long-lived desktop's list is a few megabytes; a larger file is left
// alone rather than read whole.
inline constexpr std::int64_t kMaxRecentlyUsedSize = 16 << 20;

// A design saved or opened at a time: its absolute path as the file system's bytes, with no "." or
// ".." part and no doubled '/', and the time in milliseconds since 1970 (UTC).
struct RecentlyUsedEntry {
    std::string path;
    std::int64_t msecs = 0;
};

// The list, as it was, with each design noted as used by the program at its time: the design's entry
// (its file URI) is added, or its times of change and visit renewed with the time it was added kept; it
// names the design's type and the program, whose use is counted. Every other entry stays as GLib keeps
// it. Empty when `xbel` is no such list, when writing it back would lose one of its entries, when it
// would grow by more than the entries of `entries` alone take, or when a path is not absolute: the list
// must then not be written over. An empty `xbel` starts a new list.
std::string WithRecentlyUsedEntries(std::string_view xbel, const std::vector<RecentlyUsedEntry> &entries);

// What became of the list.
enum class ListUpdate {
    Noted,      // it holds the entries
    Refused,    // it is anything but such a list, or would lose or grow: left as it was
    NotWritten, // its folder could not be made or the new list could not be written: left as it was
};

// Notes the designs in the list at `list` (an absolute path), which is replaced as every file of the
// program is. The list is read only when it is a regular file of at most kMaxRecentlyUsedSize bytes
// (ReadDesktopFile); one that is anything else, is no list or cannot be written stays as it is, and a
// missing one is made, with its folders. Blocks on nothing but the disk; a big list costs tens of
// milliseconds and keeps GLib's memory for it, so the program leaves it to tovrila-recent.
ListUpdate NoteRecentlyUsed(DesignDisk &disk, const std::string &list,
                            const std::vector<RecentlyUsedEntry> &entries);
