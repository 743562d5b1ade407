#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The names of files a run leaves for a later one to judge: "<prefix><pid>-<8 hex digits>", the pid of
// the process that wrote the file, as %d writes it, and a random number in lowercase hex. Save's
// temporaries and the recovery copies are named so, each with a prefix of its own.

// The largest pid Linux hands out: pid_max is at most 4194304 (2^22), and pids stay below it.
constexpr int kLargestPid = 4194303;

std::string ProcessFileName(std::string_view prefix, int pid, std::uint32_t random);

// The pid a name of ProcessFileName's form carries, exactly as ProcessFileName writes it for a pid of
// 1..kLargestPid; 0 for any other name, so no file of another form is ever taken for one.
int ProcessFileNamePid(std::string_view prefix, std::string_view name);
