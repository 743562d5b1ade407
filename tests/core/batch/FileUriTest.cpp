#include "batch/FileUri.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct UriCase {
    std::string_view argument;
    std::optional<std::string> path;
};

void PrintTo(const UriCase &c, std::ostream *out)
{
    *out << testing::PrintToString(std::string(c.argument));
}

struct GFreeDeleter {
    void operator()(char *text) const { g_free(text); }
};

// What the program read a file argument as when GLib decoded it: g_filename_from_uri's path, taken only
// for no host or "localhost" and for a URI without a bare '?' or a NUL. The decoder must agree with it
// on every argument.
std::optional<std::string> PathThroughGLib(std::string_view argument)
{
    if (argument.size() < 5 || g_ascii_strncasecmp(argument.data(), "file:", 5) != 0)
        return std::string(argument);
    if (argument.find_first_of(std::string_view("?\0", 2)) != std::string_view::npos)
        return std::nullopt;
    const std::string uri(argument);
    char *host = nullptr;
    const std::unique_ptr<char, GFreeDeleter> path(g_filename_from_uri(uri.c_str(), &host, nullptr));
    const std::unique_ptr<char, GFreeDeleter> hostName(host);
    if (!path || (hostName && g_ascii_strcasecmp(hostName.get(), "localhost") != 0))
        return std::nullopt;
    return std::string(path.get());
}

class FileUriTest : public testing::TestWithParam<UriCase>
{
};

TEST_P(FileUriTest, NamesTheFileOfThisMachine)
{
    EXPECT_EQ(PathOfFileArgument(GetParam().argument), GetParam().path);
    EXPECT_EQ(PathOfFileArgument(GetParam().argument), PathThroughGLib(GetParam().argument));
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Arguments, FileUriTest,
    testing::Values(
        UriCase{"wing.txt", "wing.txt"}, UriCase{"/home/a/wing.txt", "/home/a/wing.txt"},
        UriCase{"notes:v2.txt", "notes:v2.txt"}, UriCase{"file", "file"},
        UriCase{"files/a.txt", "files/a.txt"}, UriCase{"", ""}, UriCase{"a%zz?#.txt", "a%zz?#.txt"},
        UriCase{"file:///home/a/wing.txt", "/home/a/wing.txt"},
        UriCase{"FILE:///home/a/wing.txt", "/home/a/wing.txt"}, UriCase{"FiLe:/a.txt", "/a.txt"},
        UriCase{"file://localhost/home/a/wing.txt", "/home/a/wing.txt"},
        UriCase{"file://LocalHost/a.txt", "/a.txt"}, UriCase{"file:/a.txt", "/a.txt"}, UriCase{"file:/", "/"},
        UriCase{"file:///", "/"}, UriCase{"file://localhost/", "/"}, UriCase{"file:////a", "//a"},
        UriCase{"file:/a//b/", "/a//b/"},
        UriCase{"file:///home/a/%D0%BA%D1%83%D0%BF%D0%BE%D0%BB%20%E2%84%962.txt", "/home/a/купол №2.txt"},
        UriCase{"file:///a/%c0%ed%e8.txt", "/a/\xc0\xed\xe8.txt"},
        UriCase{"file:///a/\xc0\xff.txt", "/a/\xc0\xff.txt"}, UriCase{"file:///a/%ff%FE", "/a/\xff\xfe"},
        UriCase{"file:///a/%01", "/a/\x01"}, UriCase{"file:///a/b%0Ac.txt", "/a/b\nc.txt"},
        UriCase{"file:///a/100%25.txt", "/a/100%.txt"}, UriCase{"file:///a/%2525", "/a/%25"},
        UriCase{"file:///a/%3F%23", "/a/?#"}, UriCase{"file:///a/%5C", "/a/\\"},
        UriCase{"file:///a/%2e%2E/b", "/a/../b"}, UriCase{"file://otherhost/a.txt", std::nullopt},
        UriCase{"file://localhostx/a.txt", std::nullopt}, UriCase{"file://localhost.:/a.txt", std::nullopt},
        UriCase{"file://localhost./a.txt", std::nullopt}, UriCase{"file://localhost", std::nullopt},
        UriCase{"file://localhost:80/a", std::nullopt}, UriCase{"file://%6Cocalhost/a.txt", std::nullopt},
        UriCase{"file://l%C3%B6calhost/a", std::nullopt}, UriCase{"file://user@localhost/a", std::nullopt},
        UriCase{"file://-/a", std::nullopt}, UriCase{"file://", std::nullopt}, UriCase{"file:", std::nullopt},
        UriCase{"file:a.txt", std::nullopt}, UriCase{"file:./a.txt", std::nullopt},
        UriCase{"file:../a.txt", std::nullopt}, UriCase{"file:%2Fa.txt", std::nullopt},
        UriCase{"file:///a%2.txt", std::nullopt}, UriCase{"file:///a%zz.txt", std::nullopt},
        UriCase{"file:///a%g0", std::nullopt}, UriCase{"file:///a%0g", std::nullopt},
        UriCase{"file:///a%", std::nullopt}, UriCase{"file:///a%4", std::nullopt},
        UriCase{"file:///a% 1", std::nullopt}, UriCase{"file:///a%+1", std::nullopt},
        UriCase{"file:///a%-1", std::nullopt}, UriCase{"file:///a%00b", std::nullopt},
        UriCase{"file:///a\0b"sv, std::nullopt}, UriCase{"file:///a.txt?x=1", std::nullopt},
        UriCase{"file:///a.txt#top", std::nullopt}, UriCase{"file://local#host/a", std::nullopt},
        UriCase{"file:#/a", std::nullopt},
        // A '/' inside a name cannot be: the escape would make two names of one.
        UriCase{"file:///a%2Fb.txt", std::nullopt}, UriCase{"file:///a/b%2f", std::nullopt},
        // A space as file managers never send it is still the file's own byte.
        UriCase{"file:///a b.txt", "/a b.txt"}, UriCase{"file://local%20host/a.txt", std::nullopt}));

// Every argument of up to five characters after each of a few starts, over the characters that decide
// how a URI reads, agrees with GLib's reading: the table above cannot think of every order of them.
TEST(FileUriAgreement, EveryShortArgumentReadsAsGLibReadsIt)
{
    constexpr std::string_view kStarts[] = {"file:", "FILE:/", "file://", "file:///", "file://localhost"};
    constexpr std::string_view kLetters = "/%02fAgl#?:\xc3\x80 \0"sv;
    int disagreements = 0;
    for (const std::string_view start : kStarts) {
        std::string argument(start);
        // Odometer over every tail of 0 to 5 letters.
        for (std::size_t length = 0; length <= 5; ++length) {
            std::vector<std::size_t> digits(length, 0);
            for (;;) {
                argument.resize(start.size());
                for (const std::size_t digit : digits)
                    argument += kLetters[digit];
                const std::optional<std::string> ours = PathOfFileArgument(argument);
                const std::optional<std::string> glib = PathThroughGLib(argument);
                if (ours != glib && ++disagreements <= 10)
                    ADD_FAILURE() << testing::PrintToString(argument) << ": " << testing::PrintToString(ours)
                                  << " against GLib's " << testing::PrintToString(glib);
                std::size_t place = 0;
                while (place < length && ++digits[place] == kLetters.size())
                    digits[place++] = 0;
                if (place == length)
                    break;
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
}

} // namespace
