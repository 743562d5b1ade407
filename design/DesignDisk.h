#pragma once

#include "canopy/Colour.h"
#include "design/DiskCalls.h"
#include "design/FileErrorReason.h"
#include "order/OrderDetails.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

class CCanopySet;

// The largest file Open reads. A design is a few kilobytes; the limit keeps the window from waiting on
// a file that is no design or that never ends.
inline constexpr std::uintmax_t kMaxDesignFileSize = 16 << 20;

// The program's files on disk: every file it writes (a design, a form, a picture) replaces the old one
// only once the whole new one is on the disk, and a design is read with a limit. Each call returns
// nothing when it succeeded, else the reason for the error box. One object serves a whole run: it
// looks for the leftovers of killed saves once in each folder it writes to.
class DesignDisk
{
public:
    explicit DesignDisk(DiskCalls calls = DiskCalls());

    // Puts `bytes` in place of the file at `path`, or of the file a symbolic link there names: written
    // to a temporary file of the program's own name beside it, synced, closed and renamed over it, the
    // folder synced. The new file keeps the old one's mode, group, extended attributes and, where the
    // system allows, owner. On any failure the old file stays byte for byte and the temporary is gone.
    // Only a regular file is replaced: a device or a folder of that name is never swapped for a file.
    // Nor is a file this user could not write itself (DiskCalls::mayWrite): that fails with its reason.
    FileError Replace(const std::string &path, std::string_view bytes);

    // Reads the design file at `path` into `details` and the panels of its kind, straight from the file
    // a block at a time. Only a regular file is read, and it is opened without waiting, so a device, a
    // FIFO or a folder of that name is refused before a byte is taken; so is a file of more than
    // kMaxDesignFileSize bytes, or one that grows past that while it is read. Sets `kind` when the file
    // was a design; otherwise nothing is changed.
    FileError Open(const std::string &path, OrderDetails &details, CCanopySet &canopies, CanopyKind &kind);

    // A new empty file of the program's own temporary name beside the file `path` would replace, for a
    // writer that must be given a path; `draft` is set to it. The caller removes it when done; a run
    // killed before that leaves a file that a later run removes.
    FileError CreateDraft(const std::string &path, std::string &draft);

private:
    void RemoveLeftovers(int folder);
    int CreateTemporary(int folder, mode_t mode, std::string &name);

    DiskCalls calls;
    // The folders, by device and inode, already searched for leftovers in this run.
    std::set<std::pair<dev_t, ino_t>> swept;
};
