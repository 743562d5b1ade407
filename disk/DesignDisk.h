#pragma once

#include "canopy/Colour.h"
#include "disk/DiskCalls.h"
#include "disk/FileErrorReason.h"
#include "order/OrderDetails.h"

#include <cstdint>
#include <pthread.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

class CCanopySet;

// The largest file Open reads. A design is a few kilobytes; the limit keeps the window from waiting on
// a file that is no design or that never ends.
inline constexpr std::uintmax_t kMaxDesignFileSize = 16 << 20;

// A file of the program's own temporary name for a writer that must be given a path (the printer): made
// and locked by DesignDisk::CreateDraft, removed with its lock when this is destroyed. A run killed
// before that leaves it, and a later run removes it once its lock is free.
class DraftFile
{
public:
    DraftFile() = default;
    ~DraftFile();
    DraftFile(const DraftFile &) = delete;
    DraftFile &operator=(const DraftFile &) = delete;

    const std::string &Path() const { return path; }

private:
    friend class DesignDisk;
    std::string path;
    int lock = -1;
};

// The program's files on disk: every file it writes (a design, a form, a picture) replaces the old one
// only once the whole new one is on the disk, and a design is read with a limit. Each call returns
// nothing when it succeeded, else the reason for the error box. One object serves a whole run: after
// its first write into a folder it looks there once for the leftovers of killed saves, once the save is
// done, on a thread of its own that runs only on an otherwise idle processor, so neither the save nor
// what follows it waits for a large folder to be read (on this thread when the system gives no thread);
// it waits for those looks when it is destroyed.
//
// Each save's temporary is locked (flock) from the moment it can be seen until its rename, and the look
// for leftovers removes only a temporary whose lock it takes at once: the pid in the name is a hint
// (the temporary of a process this one sees running is left alone without a look), never the proof, so
// a save of another pid namespace, a sandbox or another machine sharing the folder is never robbed of
// its temporary. Where the file system has unnamed files (O_TMPFILE) a temporary has a name only for
// the moment before its rename, and a save killed before it leaves nothing.
class DesignDisk
{
public:
    explicit DesignDisk(DiskCalls calls = DiskCalls());
    ~DesignDisk();
    DesignDisk(const DesignDisk &) = delete;
    DesignDisk &operator=(const DesignDisk &) = delete;

    // Puts `bytes` in place of the file at `path`, or of the file a symbolic link there names: written
    // to a temporary file of the program's own name beside it, synced, closed and renamed over it, the
    // folder synced. The new file keeps the old one's mode, group, extended attributes and owner. On any
    // failure the old file stays byte for byte and the temporary is gone. Only a regular file is
    // replaced: a device or a folder of that name is never swapped for a file. Nor is a file this user
    // could not write itself (DiskCalls::mayWrite): that fails with its reason.
    //
    // A file of more than one name (a hard link), or one whose owner or group a new file of this user
    // cannot take, is written in place instead, as the desktop's own file replacement does, so every
    // name keeps the same bytes and the file its owner: once the whole new content is known, its room
    // is taken first (a full disk fails before a byte changes), then the bytes are written over the old
    // ones, the size set, the bytes read back and synced. When a write, the read-back or the sync fails
    // half way, the save fails with that call's reason and the old bytes, read before, are written back
    // over what was written, with the old size: they fit where they were. Only if the disk fails that as
    // well does the file keep what the disk made of the two; the design is then still unsaved work.
    FileError Replace(const std::string &path, std::string_view bytes);

    // Reads the design file at `path` into `details` and the panels of its kind, straight from the file
    // a block at a time. Only a regular file is read, and it is opened without waiting, so a device, a
    // FIFO or a folder of that name is refused before a byte is taken; so is a file of more than
    // kMaxDesignFileSize bytes, or one that grows past that while it is read. Sets `kind` when the file
    // was a design; otherwise nothing is changed.
    FileError Open(const std::string &path, OrderDetails &details, CCanopySet &canopies, CanopyKind &kind);

    // A new empty file of the program's own temporary name beside the file `path` would replace, for a
    // writer that must be given a path; `draft` holds it, locked, until it is destroyed.
    FileError CreateDraft(const std::string &path, DraftFile &draft);

    // Waits until every look for leftovers this object started has ended.
    void FinishSweeps();

    // Whether a later write looks for leftovers in its folder (by default it does). A caller whose own
    // temporaries leave no name to tidy, and which writes one file into a folder that may hold thousands
    // (a thumbnail), turns the look off: its run would otherwise read the whole folder and wait for that
    // at its end. What a killed save left is then removed by the program's next save there.
    void LookForLeftovers(bool look) { lookForLeftovers = look; }

    // From now on a Replace through a temporary file stops before its sync: the temporary, written,
    // closed only later and still locked, keeps its name beside the file and waits there, and Replace
    // returns what went wrong until then. FinishHeldReplaces puts every waiting file on the disk at
    // once: one sync of each file system (syncfs) for all of them, then each rename, then one sync of
    // each folder. A crash at any point leaves every file either the old one or the whole new one, and
    // a waiting temporary is a leftover that a later run removes. A file written in place (a hard link)
    // is synced at once as always. A caller bounds how many wait, since each holds a descriptor.
    void HoldReplaces() { holding = true; }
    std::size_t HeldReplaces() const { return held.size(); }
    // A replace that failed only now, with the path Replace was given.
    struct HeldFailure {
        std::string path;
        FileErrorReason reason;
    };
    std::vector<HeldFailure> FinishHeldReplaces();

private:
    struct Temporary {
        int fd = -1;
        std::string name;
        bool named = false;
    };
    // A replace written and waiting for FinishHeldReplaces: its temporary named and open, so locked.
    struct Held {
        std::string path;
        int folder = -1;
        std::string name;
        Temporary temporary;
    };

public:
    // The replaces waiting now, taken out of the object, so that FinishHeld puts them in place on
    // another thread while the object writes and holds new ones. A group destroyed unfinished gives its
    // replaces up as the object does, the old files kept.
    class HeldGroup
    {
    public:
        HeldGroup() = default;
        ~HeldGroup();
        HeldGroup(HeldGroup &&other) noexcept;
        HeldGroup &operator=(HeldGroup &&other) noexcept;
        HeldGroup(const HeldGroup &) = delete;
        HeldGroup &operator=(const HeldGroup &) = delete;

        std::size_t Size() const { return files.size(); }

    private:
        friend class DesignDisk;
        std::vector<Held> files;
        const DiskCalls *calls = nullptr;
    };
    HeldGroup TakeHeldReplaces();
    // FinishHeldReplaces for a group taken before: it uses nothing of the object but its disk calls,
    // so it may run on any thread while the object serves another, as long as the object lives.
    std::vector<HeldFailure> FinishHeld(HeldGroup &group) const;

private:
    static void DropHeld(const DiskCalls &calls, std::vector<Held> &files);
    int CreateTemporary(int folder, mode_t mode, bool nameNow, Temporary &made);
    int NameTemporary(int folder, Temporary &temporary);
    FileError ReplaceThroughTemporary(int folder, const std::string &name, const std::string &oldPath,
                                      const struct stat *old, std::string_view bytes, bool &inPlace,
                                      const std::string &path);
    int Commit(int folder, const std::string &name, Temporary &temporary) const;
    FileError WriteInPlace(int folder, const std::string &name, const struct stat &old,
                           std::string_view bytes);
    void SweepLater(int folder);

    DiskCalls calls;
    // The folders, by device and inode, already searched for leftovers in this run.
    std::set<std::pair<dev_t, ino_t>> swept;
    std::vector<pthread_t> sweeps;
    bool lookForLeftovers = true;
    bool holding = false;
    std::vector<Held> held;
};
