#include "batch/QuotedFileName.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct QuoteCase {
    const char *what;
    std::string name;
    std::string quoted;
};

void PrintTo(const QuoteCase &c, std::ostream *out)
{
    *out << c.what;
}

class QuotedFileNameTest : public testing::TestWithParam<QuoteCase>
{
};

TEST_P(QuotedFileNameTest, QuotesAsGnuToolsDo)
{
    EXPECT_EQ(QuotedFileName(GetParam().name), GetParam().quoted);
}

// What a shell reads back from a quoted name: the name's bytes.
TEST_P(QuotedFileNameTest, AShellReadsBackTheName)
{
    const std::string quoted = GetParam().quoted;
    std::string read;
    for (std::size_t at = 0; at < quoted.size();) {
        if (quoted.compare(at, 2, "$'") == 0) {
            for (at += 2; quoted[at] != '\''; ++at) {
                ASSERT_EQ(quoted[at], '\\');
                const char c = quoted[++at];
                if (c >= '0' && c <= '7') {
                    read += static_cast<char>(std::stoi(quoted.substr(at, 3), nullptr, 8));
                    at += 2;
                } else {
                    const std::string escapes = "abtnvfr";
                    ASSERT_NE(escapes.find(c), std::string::npos) << c;
                    read += "\a\b\t\n\v\f\r"[escapes.find(c)];
                }
            }
            ++at;
        } else if (quoted[at] == '\'') {
            const std::size_t end = quoted.find('\'', at + 1);
            ASSERT_NE(end, std::string::npos);
            read += quoted.substr(at + 1, end - at - 1);
            at = end + 1;
        } else if (quoted[at] == '\\') {
            read += quoted[at + 1];
            at += 2;
        } else {
            read += quoted[at++];
        }
    }
    EXPECT_EQ(read, GetParam().name);
    EXPECT_EQ(quoted.find('\n'), std::string::npos) << "a quoted name is never more than one line";
}

INSTANTIATE_TEST_SUITE_P(
    Names, QuotedFileNameTest,
    testing::Values(QuoteCase{"a plain name", "out/arcwing.pdf", "out/arcwing.pdf"},
                    QuoteCase{"printable UTF-8", "Купол №2.txt", "'Купол №2.txt'"},
                    QuoteCase{"Cyrillic without a blank", "купол.txt", "купол.txt"},
                    QuoteCase{"a line break", "a\nb.txt", "'a'$'\\n''b.txt'"},
                    QuoteCase{"two control characters", "a\n\tb", "'a'$'\\n\\t''b'"},
                    QuoteCase{"a break first", "\nb", "$'\\n''b'"},
                    QuoteCase{"Windows-1251 bytes", "\xc0\xed\xe8.txt", "$'\\300\\355\\350''.txt'"},
                    QuoteCase{"a byte that begins a character alone", "a\xd0", "'a'$'\\320'"},
                    QuoteCase{"an overlong slash", "a\xc0\xaf", "'a'$'\\300\\257'"},
                    QuoteCase{"a C1 control in UTF-8", "a\xc2\x85", "'a'$'\\302\\205'"},
                    QuoteCase{"a single quote", "it's", "'it'\\''s'"},
                    QuoteCase{"shell characters", "a b$(c)", "'a b$(c)'"},
                    QuoteCase{"a tilde first only", "~x", "'~x'"}, QuoteCase{"a tilde later", "x~", "x~"},
                    QuoteCase{"an empty name", "", "''"}));

// An option or value between the program's own quotation marks is left as it is while it is printable,
// shell characters and blanks included, and quoted as a name is the moment one character would break
// the line or hide its bytes.
class QuotedWhenUnprintableTest : public testing::TestWithParam<QuoteCase>
{
};

TEST_P(QuotedWhenUnprintableTest, StaysOneLine)
{
    EXPECT_EQ(QuotedWhenUnprintable(GetParam().name), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Echoes, QuotedWhenUnprintableTest,
    testing::Values(QuoteCase{"an option with a value", "--bogus=a b", "--bogus=a b"},
                    QuoteCase{"a date", "2026-03-29 02:30", "2026-03-29 02:30"},
                    QuoteCase{"Cyrillic", "--язык", "--язык"}, QuoteCase{"nothing", "", ""},
                    QuoteCase{"a line break", "--a\nb", "'--a'$'\\n''b'"},
                    QuoteCase{"a tab", "--a\tb", "'--a'$'\\t''b'"},
                    QuoteCase{"an escape", "--\x1b[31m", "'--'$'\\033''[31m'"},
                    QuoteCase{"bytes of no UTF-8", "--\xc0x", "'--'$'\\300''x'"},
                    QuoteCase{"a line separator", "a\xe2\x80\xa8", "'a'$'\\342\\200\\250'"},
                    QuoteCase{"a single quote beside a break", "'\n", "\\'$'\\n'"}));

} // namespace
