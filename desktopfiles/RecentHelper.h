#pragma once

#include "desktopfiles/RecentlyUsedXbel.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// tovrila-recent, the short-lived process that notes designs in the desktop's list of recent files, so
// that GLib's memory for a list of megabytes is the helper's and goes with it, never the program's:
//
//   tovrila-recent LIST MSECS PATH [MSECS PATH]...
//
// LIST is the list's absolute path; each design is its time (milliseconds since 1970, UTC) and its
// absolute path, each an argument of its own, taken byte for byte: no shell reads them and the helper
// has no options, so a name of spaces, quotes, a leading '-', a new line or any bytes is a name. It ends
// with one of these statuses.
inline constexpr int kRecentNoted = 0;      // the list holds the designs
inline constexpr int kRecentRefused = 1;    // the list is no such list, or would lose or grow: untouched
inline constexpr int kRecentNotWritten = 2; // its folder or the new list could not be written: untouched
inline constexpr int kRecentUsage = 64;     // the arguments are not in that form: nothing was read
inline constexpr char kRecentHelperName[] = "tovrila-recent";

// The largest room a run's arguments take (their bytes, terminating NULs and pointers): far below the
// system's limit for arguments and environment together (ARG_MAX, at least 128 KiB), so a longer batch
// is split into several runs, one after another.
inline constexpr std::size_t kMaxRecentArguments = 64 << 10;

int RecentStatus(ListUpdate update);

// The helper's arguments after its own name, read into the list's path and the designs; false when
// they are not in the form above.
bool ReadRecentArguments(const std::vector<std::string_view> &arguments, std::string &list,
                         std::vector<RecentlyUsedEntry> &entries);

// The arguments of each run that notes `entries` in `list`, in their order, each run within `room`
// (one design alone may pass it: its run is left to fail or not).
std::vector<std::vector<std::string>> RecentRuns(const std::string &list,
                                                 const std::vector<RecentlyUsedEntry> &entries,
                                                 std::size_t room = kMaxRecentArguments);

// Where the program `programFile` (its full path) finds the helper: beside itself where both are built,
// else by the way from the program's installed folder to the helpers' (../libexec/tovrila for /usr);
// empty when neither is an executable file.
std::string RecentHelperFor(const std::string &programFile);
// That way, as this build installs the two.
std::string_view RecentHelpersWay();
// The helper of this process's own program (/proc/self/exe).
std::string RecentHelperOfThisProgram();

// Runs the helper and waits for it, on the caller's thread; one object for the thread that notes the
// list, whose Hasten may be called from any thread.
class RecentHelper
{
public:
    // `path` is the helper's file; an empty one is no helper.
    explicit RecentHelper(std::string path);

    struct Result {
        // The designs no helper took (none there, one that could not be started, or one that did not take
        // its arguments), in their order, for the caller to note itself; a helper that was started and
        // ended otherwise, even killed, had them, since it may have written the list.
        std::vector<RecentlyUsedEntry> untaken;
        // Each run's status: the helper's, 128 + the signal that ended it, -1 for one that was not
        // started, -2 for one whose end was not seen (the system took its status).
        std::vector<int> statuses;
    };
    // Notes `entries` in `list` through as many runs of the helper as their arguments need. The helper
    // runs at the caller's thread's priority, its standard input empty, no descriptor of the program
    // open in it but its standard output and error, every signal at its default.
    Result Note(const std::string &list, const std::vector<RecentlyUsedEntry> &entries);

    // The helper running now, and every one started from now on, runs at the normal priority: the
    // program waits for it to end.
    void Hasten();

private:
    int Run(const std::vector<std::string> &arguments);

    std::string path;
    std::mutex lock;
    pid_t running = 0;
    bool hastened = false;
};
