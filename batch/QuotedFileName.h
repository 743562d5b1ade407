#pragma once

#include <string>
#include <string_view>

// A file's name as GNU tools write it in a message, so that a message stays one line and a shell reads
// the name back as the same bytes: as it is when every character is printable UTF-8 that a shell takes
// as itself; else in single quotes, with each control character or byte that is no UTF-8 outside them
// as $'\n' or $'\351', and each single quote as \'. "a<LF>b" is written 'a'$'\n''b'.
std::string QuotedFileName(std::string_view name);

// A text the program echoes between its own quotation marks (an option, its value): as it is when every
// character is printable UTF-8, else as QuotedFileName writes it, so that the message stays one line and
// the bytes can be told. "--a<LF>b" is written '--a'$'\n''b'.
std::string QuotedWhenUnprintable(std::string_view text);
