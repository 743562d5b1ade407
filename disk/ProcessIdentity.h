#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A process as a later run can tell it from another that took its pid: the pid, the system's boot, and
// the moment the process started within that boot. A pid alone names another program after a reboot or
// once pids wrap, and a file left by a killed run would then be taken as still in use.
struct ProcessIdentity {
    int pid = 0;
    std::string bootId;          // the kernel's id of this boot; empty where the system has none
    std::uint64_t startTime = 0; // clock ticks after the boot; 0 where the system does not tell

    bool operator==(const ProcessIdentity &) const = default;
};

// This process.
ProcessIdentity ThisProcess();

// The process is still there: the same boot, a process with that pid, and one that started at the same
// moment. Whatever the system cannot tell counts as the same; only a pid that is gone, another boot or
// another start time says the process ended.
bool StillRunning(const ProcessIdentity &process);

// The process with that pid has ended: there is none, or it has exited and waits only for its parent
// to collect it (a zombie, which a signal still reaches). A pid that cannot be told about counts as there.
bool ProcessGone(int pid);

// The state letter in a line of /proc/PID/stat, its third field ('R', 'S', 'Z', ...); 0 when the line is
// not of that form.
char StateInStat(std::string_view stat);

// The start time in a line of /proc/PID/stat, its 22nd field; the program's name in parentheses, the
// second field, may hold spaces and parentheses of its own. 0 when the line is not of that form.
std::uint64_t StartTimeInStat(std::string_view stat);
