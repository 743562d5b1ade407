#pragma once

#include <map>
#include <string>
#include <vector>

// The program's own options.
enum class Option {
    Help,
    Version,
    PrintPdf,
    ExportPng,
    Scale,
    Date,
    Jobs,
    Thumbnail,
    Size,
    Lang,
    ExportView,
    View,
    Vision,
    WithPicture
};

// Why the arguments could not be taken apart, with what a message echoes, for the shell to word.
struct TokenError {
    enum class Kind {
        None,
        QtValueMissing,     // `text`, one of Qt's options, is the last argument and needs a value
        Unrecognised,       // `text` is no option's name nor the start of one
        Ambiguous,          // `text` starts several names, `candidates` (without "--"), in table order
        ValueNotAllowed,    // "--NAME=..." of `text` ("--NAME"), which takes no value
        ValueMissing,       // `text` ("--NAME") is the last argument and needs a value
        UnknownLetter,      // `text` is a letter of no short option
        LetterValueMissing, // the short option `text` (its letter) is the last and needs a value
    };
    Kind kind = Kind::None;
    std::string text;
    std::vector<std::string> candidates;

    explicit operator bool() const { return kind != Kind::None; }
};

// The arguments taken apart: the last value of each option given, the operands in order.
struct CommandTokens {
    std::map<Option, std::string> options;
    std::vector<std::string> operands;
    // -platform was given, so Qt has a platform to start whatever the environment names.
    bool platform = false;
    TokenError error; // when set, the rest is what was read before it

    bool Has(Option option) const { return options.contains(option); }
    const std::string &Value(Option option) const { return options.at(option); }
};

// Takes the arguments apart, the program's name first, in the GNU way: long options with unique
// abbreviations (a name given whole wins over the longer ones it starts) and "=VALUE" or the next
// argument, short ones clustered, one that takes a value taking the rest of its argument or the next,
// "--" ending them. Qt's own options (-platform, -style, ..., one dash or two) are passed over with
// their value, never abbreviated. Stops at the first error.
CommandTokens TokenizeArguments(const std::vector<std::string> &arguments);
