#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

// The reader's line buffer is 255 bytes with its terminator, so a line holds at most 254 characters.
inline constexpr int kMaxDesignLineLength = 254;

// Reads one line up to '\n' (taken, not kept) as std::istream::getline with a 255-byte buffer does.
// Returns false when not one character could be read, or when the line is longer than 254 characters;
// then the stream is in a failed state and every later read fails too. `line` gets what was read in
// either case: the first 254 characters of a line that was too long, and nothing after a failure.
bool ReadDesignLine(std::istream &in, std::string &line);

// Marks, names and codes are found anywhere in a line.
inline bool LineContains(std::string_view line, std::string_view part)
{
    return line.find(part) != std::string_view::npos;
}
