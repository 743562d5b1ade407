#include "desktopfiles/RecentHelper.h"
#include "disk/DesignDisk.h"

#include <string_view>
#include <vector>

// tovrila-recent LIST MSECS PATH [MSECS PATH]...: the program's designs noted in the desktop's list of
// recent files (desktopfiles/RecentHelper.h), in a process that ends once the list is written, so the
// memory GLib takes for a long list is given back whatever GLib's allocator keeps.
int main(int argc, char **argv)
{
    std::string list;
    std::vector<RecentlyUsedEntry> entries;
    if (argc < 1 || !ReadRecentArguments(std::vector<std::string_view>(argv + 1, argv + argc), list, entries))
        return kRecentUsage;
    DesignDisk disk;
    return RecentStatus(NoteRecentlyUsed(disk, list, entries));
}
