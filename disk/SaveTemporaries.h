#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every file the program writes reaches its place through a temporary file beside it, named
// ".tovrila-<pid>-<8 hex digits>" (a ProcessFileName): hidden, 25 bytes at most whatever the target's
// name, and naming the process that writes it. A run killed before its rename leaves such a file; a later run
// may remove it once that process is gone. No other name is ever taken for a leftover, so a user's own files
// beside a design (a ".backup", a ".v2") are never touched.
std::string TemporaryName(int pid, std::uint32_t random);

// The pid a name of TemporaryName's form carries, exactly as TemporaryName writes it for a pid Linux
// hands out; 0 for any other name.
int TemporaryOwner(std::string_view name);
