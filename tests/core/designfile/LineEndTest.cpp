#include "designfile/CrLfInputBuffer.h"
#include "designfile/CrLfOutputBuffer.h"
#include "designfile/DesignLine.h"

#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string ThroughInput(const std::string &disk)
{
    std::istringstream source(disk, std::ios::binary);
    CrLfInputBuffer crlf(source.rdbuf());
    std::istream in(&crlf);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ThroughOutput(const std::string &text)
{
    std::ostringstream sink(std::ios::binary);
    {
        CrLfOutputBuffer crlf(sink.rdbuf());
        std::ostream out(&crlf);
        out << text;
    }
    return sink.str();
}

// The filters keep 1024 bytes at a time; these put a CR or an LF on either side of that boundary.
const std::string kFill(1023, 'a');

TEST(CrLfInputBuffer, TurnsCrLfIntoLfAndKeepsEverythingElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a\r\nb", "a\nb"},
        {"\r\n\r\n", "\n\n"},
        {"\r", "\r"},
        {"a\rb", "a\rb"},
        {"a\r", "a\r"},
        {"\r\r\n", "\r\n"},
        {"\n", "\n"},
        {"\n\r", "\n\r"},
        {"\r\r\r\n\n", "\r\r\n\n"},
        {std::string("\0\r\n\xFF", 4), std::string("\0\n\xFF", 3)},
        {kFill + "\r\nb", kFill + "\nb"},
        {kFill + "\rb", kFill + "\rb"},
        {kFill + "\r", kFill + "\r"},
        {kFill + "a\r\n", kFill + "a\n"},
        {kFill + "\r\r\n", kFill + "\r\n"},
    };
    for (const auto &[disk, text] : cases) {
        SCOPED_TRACE(testing::PrintToString(disk.substr(disk.size() > 8 ? disk.size() - 8 : 0)));
        EXPECT_EQ(ThroughInput(disk), text);
    }
}

TEST(CrLfInputBuffer, LongInputTranslatesEveryPair)
{
    std::string disk;
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        disk += (i % 3 == 0) ? "x\r" : "x\r\n";
        text += (i % 3 == 0) ? "x\r" : "x\n";
    }
    EXPECT_EQ(ThroughInput(disk), text);
}

TEST(CrLfOutputBuffer, ExpandsEveryLf)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a\nb", "a\r\nb"},
        {"\n\n", "\r\n\r\n"},
        {"\r\n", "\r\r\n"},
        {"\r", "\r"},
        {std::string("\0\n", 2), std::string("\0\r\n", 3)},
        {kFill + "\n", kFill + "\r\n"},
        {kFill + "a\n", kFill + "a\r\n"},
        {std::string(3000, '\n'),
         [] {
             std::string s;
             for (int i = 0; i < 3000; ++i)
                 s += "\r\n";
             return s;
         }()},
    };
    for (const auto &[text, disk] : cases) {
        SCOPED_TRACE(testing::PrintToString(text.substr(text.size() > 8 ? text.size() - 8 : 0)));
        EXPECT_EQ(ThroughOutput(text), disk);
    }
}

TEST(CrLfOutputBuffer, FlushHandsOverWhatWasWritten)
{
    std::ostringstream sink(std::ios::binary);
    CrLfOutputBuffer crlf(sink.rdbuf());
    std::ostream out(&crlf);
    out << "a\n";
    EXPECT_EQ(sink.str(), "");
    out.flush();
    EXPECT_EQ(sink.str(), "a\r\n");
}

struct LineRead {
    bool ok;
    std::string line;
};

std::vector<LineRead> ReadAllLines(const std::string &text, int reads)
{
    std::istringstream in(text);
    std::vector<LineRead> got;
    for (int i = 0; i < reads; ++i) {
        std::string line = "stale";
        const bool ok = ReadDesignLine(in, line);
        got.push_back({ok, line});
    }
    return got;
}

TEST(ReadDesignLine, ReadsAsGetlineWithA255ByteBuffer)
{
    const std::string a254(254, 'a');
    const std::string a255(255, 'a');
    const struct {
        const char *what;
        std::string text;
        std::vector<LineRead> reads;
    } cases[] = {
        {"plain lines", "ab\ncd\n", {{true, "ab"}, {true, "cd"}, {false, ""}}},
        {"empty lines", "\n\n", {{true, ""}, {true, ""}, {false, ""}}},
        {"last line without line end", "ab\ncd", {{true, "ab"}, {true, "cd"}, {false, ""}}},
        {"empty input", "", {{false, ""}, {false, ""}}},
        {"CR is an ordinary character", "a\rb\n", {{true, "a\rb"}, {false, ""}}},
        {"254 characters fit", a254 + "\nb\n", {{true, a254}, {true, "b"}, {false, ""}}},
        {"254 characters at the end", a254, {{true, a254}, {false, ""}}},
        {"255 characters fail and keep 254", a255 + "\nb\n", {{false, a254}, {false, ""}, {false, ""}}},
        {"a failure ends all later reads",
         "ab\n" + a255 + "\ncd\n",
         {{true, "ab"}, {false, a254}, {false, ""}}},
        {"NUL bytes are kept", std::string("a\0b\n", 4), {{true, std::string("a\0b", 3)}, {false, ""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<LineRead> got = ReadAllLines(c.text, static_cast<int>(c.reads.size()));
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            EXPECT_EQ(got[i].ok, c.reads[i].ok) << "read " << i;
            EXPECT_EQ(got[i].line, c.reads[i].line) << "read " << i;
        }
    }
}

} // namespace
