#pragma once

#include "disk/ProcessIdentity.h"
#include "model/RecoveryCopy.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CCanopyDesign;
class DesignDisk;

// The folder of the recovery copies: $XDG_STATE_HOME/tovrila, else ~/.local/state/tovrila. A variable
// that is unset, empty or not an absolute path is passed over; empty when there is no such folder.
std::string RecoveryFolder(const char *stateHome, const char *home);

// "recovery-<pid>-<8 hex digits>": the name of a run's copy, named after the process that keeps it.
std::string RecoveryFileName(int pid, std::uint32_t random);
// A name of that form, exactly as RecoveryFileName writes it.
bool IsRecoveryFileName(std::string_view name);

// A copy that a run left behind which has ended without removing it: killed, crashed, logged out.
struct StaleRecovery {
    std::string path;
    RecoveryCopy copy;
};

// The recovery copies of one folder as a run sees them: its own, written through the disk as every file
// of the program is (so a copy on disk is always whole), and those of runs that are gone. A failure to
// write is told only to the caller and leaves the copy written before, if any, as it was.
class CRecoveryStore
{
public:
    // `random` tells this run's copy apart from one an earlier process of the same pid left.
    CRecoveryStore(std::string folder, DesignDisk &disk, ProcessIdentity self, std::uint32_t random);
    CRecoveryStore(const CRecoveryStore &) = delete;
    CRecoveryStore &operator=(const CRecoveryStore &) = delete;

    // This run's copy.
    const std::string &OwnPath() const { return ownPath; }

    enum class Kept { Written, Unchanged, Removed, Nothing, Failed };
    // Brings this run's copy up to date with the design: written (the folder made first) when the
    // design holds unsaved work and differs from what was written last; removed once it holds none.
    Kept Keep(const CCanopyDesign &design);
    // Removes this run's copy and the one it took over, as at a normal end of the run.
    void Remove();

    // The copies whose process is gone, newest first. Only whole copies of this program, plain files
    // of this user, are listed; any other file is left as it is.
    std::vector<StaleRecovery> StaleCopies() const;
    // Removes a copy StaleCopies listed, which the user declined.
    void Discard(const std::string &path);
    // A copy StaleCopies listed whose design this run has taken: it stays until this run's own copy is
    // written, so a crash right after the take loses nothing, and is removed then or by Remove.
    void Adopt(const std::string &path);

private:
    void RemoveAdopted();
    // A copy of another run in this folder, by its name.
    bool Holds(const std::string &path) const;

    std::string folder;
    DesignDisk &disk;
    ProcessIdentity self;
    std::string ownPath;
    // The bytes of this run's copy on disk; empty when it has none.
    std::string written;
    std::vector<std::string> adopted;
};
