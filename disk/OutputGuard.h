#pragma once

#include <string>

// What an output of the command line is written as.
enum class OutputKind { Pdf, Png };

// What an output would replace, as far as the command line lets it.
enum class OutputOver {
    Replaceable, // nothing, an empty file, or a file of the output's own kind
    Design,      // a file the design reader takes for a design: its first line names a kind
    OtherFile,   // a file of any other kind
    Unreadable,  // a file whose first bytes cannot be read, so what it is cannot be told
};

// Whether the file at `path` (or the one a link there names) may be replaced by an output of `kind`:
// only a missing or empty file, a PDF (it begins "%PDF-") for a form, a PNG (its signature) for a
// picture. A design is known by the reader's own rule for the first line (one that contains "7-cell" or
// "9-cell", after a byte-order mark or any other text too), so a hand-edited design is never overwritten.
// A name that is no regular file (a folder, a device) is left to the write, which refuses it with its
// reason; so is a path whose folder cannot be searched. Only a regular file is opened, without waiting.
OutputOver WhatAnOutputReplaces(const std::string &path, OutputKind kind);
