#include "batch/CommandTokens.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using Kind = TokenError::Kind;
using Options = std::map<Option, std::string>;
using Words = std::vector<std::string>;

struct TokenCase {
    const char *what;
    Words arguments; // after the program's name
    Options options;
    Words operands;
    Kind error = Kind::None;
    std::string errorText = {};
    Words candidates = {};
    bool platform = false;
};

void PrintTo(const TokenCase &c, std::ostream *out)
{
    *out << c.what;
}

class CommandTokensTest : public testing::TestWithParam<TokenCase>
{
};

TEST_P(CommandTokensTest, TakesTheArgumentsApartAsGnuToolsDo)
{
    const TokenCase &c = GetParam();
    Words arguments{"tovrila"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CommandTokens tokens = TokenizeArguments(arguments);
    EXPECT_EQ(tokens.error.kind, c.error);
    EXPECT_EQ(tokens.error.text, c.errorText);
    EXPECT_EQ(tokens.error.candidates, c.candidates);
    EXPECT_EQ(tokens.options, c.options);
    EXPECT_EQ(tokens.operands, c.operands);
    EXPECT_EQ(tokens.platform, c.platform);
}

const TokenCase kCases[] = {
    {"nothing", {}, {}, {}},
    {"operands in order", {"a.txt", "b.txt"}, {}, {"a.txt", "b.txt"}},
    {"a lone dash is an operand", {"-", "a.txt"}, {}, {"-", "a.txt"}},
    {"a long option and its value in the next argument",
     {"--print-pdf", "out.pdf", "a.txt"},
     {{Option::PrintPdf, "out.pdf"}},
     {"a.txt"}},
    {"a value after =", {"--scale=8", "a.txt"}, {{Option::Scale, "8"}}, {"a.txt"}},
    {"an empty value after =", {"--print-pdf="}, {{Option::PrintPdf, ""}}, {}},
    {"a value that starts with a dash", {"--date", "-1"}, {{Option::Date, "-1"}}, {}},
    {"the last value of an option given twice", {"--scale", "2", "--scale=3"}, {{Option::Scale, "3"}}, {}},
    {"a unique abbreviation", {"--ver"}, {{Option::Version, ""}}, {}},
    {"an option of no value", {"--with-picture", "a.txt"}, {{Option::WithPicture, ""}}, {"a.txt"}},
    {"an abbreviation with its value", {"--export-p=out.png"}, {{Option::ExportPng, "out.png"}}, {}},
    {"a whole name wins over the longer ones it starts", {"--view", "side"}, {{Option::View, "side"}}, {}},
    {"an ambiguous abbreviation", {"--vi=x"}, {}, {}, Kind::Ambiguous, "--vi", {"view", "vision"}},
    {"an abbreviation of two names",
     {"--export"},
     {},
     {},
     Kind::Ambiguous,
     "--export",
     {"export-png", "export-view"}},
    {"an unknown long option", {"--colour", "a.txt"}, {}, {}, Kind::Unrecognised, "--colour"},
    {"a value for an option that takes none", {"--help=yes"}, {}, {}, Kind::ValueNotAllowed, "--help"},
    {"a value missing at the end", {"a.txt", "--jobs"}, {}, {"a.txt"}, Kind::ValueMissing, "--jobs"},
    {"an abbreviation's missing value names the option whole",
     {"--sc"},
     {},
     {},
     Kind::ValueMissing,
     "--scale"},
    {"short options clustered", {"-hv"}, {{Option::Help, ""}, {Option::Version, ""}}, {}},
    {"a short option's value in the rest of its argument", {"-j4"}, {{Option::Jobs, "4"}}, {}},
    {"a short option's value in the next argument", {"-s", "64", "a.txt"}, {{Option::Size, "64"}}, {"a.txt"}},
    {"a cluster ending in one that takes the rest", {"-hj2"}, {{Option::Help, ""}, {Option::Jobs, "2"}}, {}},
    {"an unknown letter", {"-x"}, {}, {}, Kind::UnknownLetter, "x"},
    {"an unknown letter after a known one", {"-hq"}, {{Option::Help, ""}}, {}, Kind::UnknownLetter, "q"},
    {"a short option's value missing", {"-j"}, {}, {}, Kind::LetterValueMissing, "j"},
    {"-- ends the options", {"--", "--help", "-j"}, {}, {"--help", "-j"}},
    {"a second -- is an operand", {"--", "--"}, {}, {"--"}},
    {"Qt's options pass with their values", {"-style", "fusion", "--reverse", "a.txt"}, {}, {"a.txt"}},
    {"-platform is noted", {"-platform", "offscreen"}, {}, {}, Kind::None, "", {}, true},
    {"--platform too", {"--platform", "xcb", "a.txt"}, {}, {"a.txt"}, Kind::None, "", {}, true},
    {"Qt's options are never abbreviated", {"--plat", "xcb"}, {}, {}, Kind::Unrecognised, "--plat"},
    {"a Qt option's value missing", {"-style"}, {}, {}, Kind::QtValueMissing, "-style"},
    {"nothing is read after an error", {"--bogus", "--help", "a.txt"}, {}, {}, Kind::Unrecognised, "--bogus"},
    {"what came before an error stays",
     {"a.txt", "-h", "-x", "b.txt"},
     {{Option::Help, ""}},
     {"a.txt"},
     Kind::UnknownLetter,
     "x"},
    {"bytes of no UTF-8 are kept", {"--date=\xff", "\xfe.txt"}, {{Option::Date, "\xff"}}, {"\xfe.txt"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandTokensTest, testing::ValuesIn(kCases), [](const auto &info) {
    std::string name;
    for (const char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

} // namespace
