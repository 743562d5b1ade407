#pragma once

#include "disk/DiskCalls.h"
#include "disk/ProcessIdentity.h"
#include "model/RecoveryCopy.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CCanopyDesign;

// The folder of the recovery copies: $XDG_STATE_HOME/tovrila, else ~/.local/state/tovrila. A variable
// that is unset, empty or not an absolute path is passed over; empty when there is no such folder.
std::string RecoveryFolder(const char *stateHome, const char *home);

// "recovery-<pid>-<8 hex digits>" (a ProcessFileName): the name of a run's copy, named after the process
// that keeps it.
std::string RecoveryFileName(int pid, std::uint32_t random);
// A name of that form, exactly as RecoveryFileName writes it for a pid Linux hands out.
bool IsRecoveryFileName(std::string_view name);

// A copy that a run left behind which has ended without removing it: killed, crashed, logged out.
struct StaleRecovery {
    std::string path;
    RecoveryCopy copy;
    // When it was written, in seconds after the epoch: the copy's own time, else its file's.
    std::int64_t written = 0;
};

// Why the folder of the copies is not used. Only a folder of this user that no one else may write to
// is: a link would let the copies land wherever it points, and a folder another user owns or may write
// to would let that user replace or read them.
enum class FolderRefusal { None, Link, NotOwn, OpenToOthers };

// The recovery copies of one folder as a run sees them: its own, and those of runs that are gone. The
// folder is opened without following a link and checked on what was opened; a folder of this user that
// others may read is made private. Every copy is made 0600 in it: written whole to a temporary file of
// its own name beside it, synced and renamed over the last one, all
// relative to the folder opened, so a copy on disk is always whole and never lands elsewhere. The run
// holds a lock on the temporary from its creation and on the copy while it is its own. A failure
// to write is told only to the caller and leaves the copy written before, if any, as it was.
class CRecoveryStore
{
public:
    // Seconds after the epoch; the system's clock unless a test sets its own.
    using Clock = std::function<std::int64_t()>;

    // `random` tells this run's copy apart from one an earlier process of the same pid left; `calls`
    // are the system calls through which copies are written and removed.
    CRecoveryStore(std::string folder, ProcessIdentity self, std::uint32_t random,
                   DiskCalls calls = DiskCalls(), Clock clock = {});
    ~CRecoveryStore();
    CRecoveryStore(const CRecoveryStore &) = delete;
    CRecoveryStore &operator=(const CRecoveryStore &) = delete;

    // This run's copy.
    const std::string &OwnPath() const { return ownPath; }

    enum class Kept { Written, Unchanged, Removed, Nothing, Failed, Refused };
    // Brings this run's copy up to date with the design: written (the folder made first) when the
    // design holds unsaved work and differs from what was written last; removed once it holds none.
    // Refused when the folder is not one to use (see Refusal).
    Kept Keep(const CCanopyDesign &design);
    // Removes this run's copy and the one it took over, as at a normal end of the run.
    void Remove();

    // The copies whose process is gone, newest first: the process the copy names has ended and no run
    // holds the copy's lock (each run locks its own while it is there). Only whole copies of this program,
    // plain files of this user, are listed; any other file is left as it is. Temporaries of writes that a run
    // which is gone broke off are removed. None when the folder is not one to use.
    std::vector<StaleRecovery> StaleCopies();
    // Removes a copy StaleCopies listed, which the user declined.
    void Discard(const std::string &path);
    // A copy StaleCopies listed whose design this run has taken: it stays until this run's own copy is
    // written, so a crash right after the take loses nothing, and is removed then or by Remove.
    void Adopt(const std::string &path);

    // Why the last call that looked at the folder did not use it; None when it did, or when the folder
    // was simply not there (or could not be made).
    FolderRefusal Refusal() const { return refusal; }
    const std::string &Folder() const { return folder; }

private:
    // The folder, opened and checked; made first (and the folders above it) with `make`. -1 when it is
    // missing, cannot be made or is refused.
    int OpenFolder(bool make);
    bool WriteCopy(int dir, const std::string &bytes);
    void ReleaseLock();
    void RemoveAdopted();
    void Unlink(const std::string &name);
    // The name of a copy of another run in this folder, by its path; empty when it is none.
    std::string NameHeld(const std::string &path) const;

    std::string folder;
    ProcessIdentity self;
    std::string ownName;
    std::string ownPath;
    DiskCalls calls;
    Clock clock;
    // A descriptor of this run's copy on disk, holding its lock; -1 when it has none.
    int ownLock = -1;
    FolderRefusal refusal = FolderRefusal::None;
    // What this run's copy on disk holds, its time left out; none when it has none.
    std::optional<RecoveryCopy> kept;
    std::vector<std::string> adopted;
};
