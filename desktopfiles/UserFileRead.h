#pragma once

#include <cstdint>
#include <string>

// A file of the user's desktop that the program reads and may write back: its settings, the desktop's
// list of recent files. What is at the path may be anything the user or another program put there.
struct DesktopFile {
    enum class State {
        Missing, // nothing there, nor a link: the program may make the file
        Read,    // a regular file, read whole into `bytes`
        Refused, // anything else: left untouched and never written
    };
    State state = State::Refused;
    std::string bytes;
};

// Reads the file at `path` (through a link, the file it names) when it is a regular file of at most
// `limit` bytes. Anything else is refused without a byte read: a FIFO, a device or a socket is never
// opened to be read (the file is looked at first and opened without waiting), a file larger than the
// limit, or one that grows past it while it is read, is not taken, and a link that names nothing is not
// taken for a missing file, so no write goes through it. Never blocks on what is there.
DesktopFile ReadDesktopFile(const std::string &path, std::int64_t limit);
