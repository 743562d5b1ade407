#include "batch/FileUri.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct UriCase {
    const char *argument;
    std::optional<std::string> path;
};

void PrintTo(const UriCase &c, std::ostream *out)
{
    *out << c.argument;
}

class FileUriTest : public testing::TestWithParam<UriCase>
{
};

TEST_P(FileUriTest, NamesTheFileOfThisMachine)
{
    EXPECT_EQ(PathOfFileArgument(GetParam().argument), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, FileUriTest,
    testing::Values(
        UriCase{"wing.txt", "wing.txt"}, UriCase{"/home/a/wing.txt", "/home/a/wing.txt"},
        UriCase{"notes:v2.txt", "notes:v2.txt"}, UriCase{"file:///home/a/wing.txt", "/home/a/wing.txt"},
        UriCase{"FILE:///home/a/wing.txt", "/home/a/wing.txt"},
        UriCase{"file://localhost/home/a/wing.txt", "/home/a/wing.txt"},
        UriCase{"file://LocalHost/a.txt", "/a.txt"}, UriCase{"file:/a.txt", "/a.txt"},
        UriCase{"file:///home/a/%D0%BA%D1%83%D0%BF%D0%BE%D0%BB%20%E2%84%962.txt", "/home/a/купол №2.txt"},
        UriCase{"file:///a/%c0%ed%e8.txt", "/a/\xc0\xed\xe8.txt"},
        UriCase{"file:///a/b%0Ac.txt", "/a/b\nc.txt"}, UriCase{"file:///a/100%25.txt", "/a/100%.txt"},
        UriCase{"file://otherhost/a.txt", std::nullopt}, UriCase{"file://localhostx/a.txt", std::nullopt},
        UriCase{"file://", std::nullopt}, UriCase{"file:a.txt", std::nullopt},
        UriCase{"file:///a%2.txt", std::nullopt}, UriCase{"file:///a%zz.txt", std::nullopt},
        UriCase{"file:///a%", std::nullopt}, UriCase{"file:///a%00b", std::nullopt},
        UriCase{"file:///a.txt?x=1", std::nullopt}, UriCase{"file:///a.txt#top", std::nullopt},
        // A '/' inside a name cannot be: the escape would make two names of one.
        UriCase{"file:///a%2Fb.txt", std::nullopt}, UriCase{"file:///a/b%2f", std::nullopt},
        // A space as file managers never send it is still the file's own byte.
        UriCase{"file:///a b.txt", "/a b.txt"}, UriCase{"file://local%20host/a.txt", std::nullopt}));

} // namespace
