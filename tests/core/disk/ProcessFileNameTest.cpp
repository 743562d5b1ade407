#include "disk/ProcessFileName.h"

#include "disk/SaveTemporaries.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

struct NameCase {
    std::string_view tail; // what follows the prefix
    int pid;               // what ProcessFileNamePid finds; 0 for a name of no run
};

// Every case is read after each prefix the program names files with, so Save's temporaries and the
// recovery copies can never disagree on what a run's name is.
const NameCase kNames[] = {
    {"4711-00ab12cd", 4711},
    {"1-00000000", 1},
    {"4194303-ffffffff", 4194303}, // the largest pid Linux hands out
    {"32768-0000ab12", 32768},
    // pid 0, and pids no process can have
    {"0-00ab12cd", 0},
    {"4194304-00ab12cd", 0},
    {"2147483647-00ab12cd", 0},
    {"2147483648-00ab12cd", 0},
    {"99999999999-00ab12cd", 0},
    {"-4711-00ab12cd", 0},
    {"+4711-00ab12cd", 0},
    // leading zeros: never written so
    {"04711-00ab12cd", 0},
    {"00-00ab12cd", 0},
    // the hex part too short, too long or missing
    {"4711-00ab12c", 0},
    {"4711-00ab12cde", 0},
    {"4711-", 0},
    {"4711", 0},
    {"", 0},
    {"-00ab12cd", 0},
    // uppercase or other letters
    {"4711-00AB12CD", 0},
    {"4711-00ab12cD", 0},
    {"4711-00ab12cg", 0},
    {"47x1-00ab12cd", 0},
    // trailing bytes
    {"4711-00ab12cd.txt", 0},
    {"4711-00ab12cd ", 0},
    {"4711-00ab12cd-", 0},
    {"4711-00ab12cd\0"sv, 0},
    {"4711_00ab12cd", 0},
};

class ProcessFileNameTable : public testing::TestWithParam<const char *>
{
};

TEST_P(ProcessFileNameTable, FindsThePidOfExactlyTheNamesItWrites)
{
    const std::string prefix = GetParam();
    for (const NameCase &c : kNames) {
        const std::string name = prefix + std::string(c.tail);
        EXPECT_EQ(ProcessFileNamePid(prefix, name), c.pid) << name;
    }
}

TEST_P(ProcessFileNameTable, ReadsBackEveryNameItWrites)
{
    const std::string prefix = GetParam();
    for (const int pid : {1, 9, 10, 4711, 99999, 100000, 4194303})
        for (const std::uint32_t random : {0u, 0xau, 0x00ab12cdu, 0xffffffffu}) {
            const std::string name = ProcessFileName(prefix, pid, random);
            EXPECT_EQ(name.size(), prefix.size() + std::to_string(pid).size() + 9) << name;
            EXPECT_EQ(ProcessFileNamePid(prefix, name), pid) << name;
        }
}

TEST_P(ProcessFileNameTable, TakesNoNameOfAnotherPrefix)
{
    const std::string prefix = GetParam();
    const std::string tail = "4711-00ab12cd";
    EXPECT_EQ(ProcessFileNamePid(prefix, "x" + prefix + tail), 0);
    EXPECT_EQ(ProcessFileNamePid(prefix, prefix.substr(1) + tail), 0);
    std::string shouted = prefix + tail;
    shouted[1] = static_cast<char>(shouted[1] - 'a' + 'A');
    EXPECT_EQ(ProcessFileNamePid(prefix, shouted), 0) << shouted;
}

INSTANTIATE_TEST_SUITE_P(Prefixes, ProcessFileNameTable, testing::Values(".tovrila-", "recovery-"));

TEST(ProcessFileName, WritesThePidAndEightLowercaseHexDigits)
{
    EXPECT_EQ(ProcessFileName(".tovrila-", 4711, 0x00ab12cdu), ".tovrila-4711-00ab12cd");
    EXPECT_EQ(ProcessFileName("recovery-", 4242, 0xab12u), "recovery-4242-0000ab12");
    EXPECT_EQ(ProcessFileName("recovery-", kLargestPid, 0xffffffffu), "recovery-4194303-ffffffff");
}

TEST(SaveTemporaries, AreProcessFileNames)
{
    for (const NameCase &c : kNames)
        EXPECT_EQ(TemporaryOwner(".tovrila-" + std::string(c.tail)), c.pid) << c.tail;
    EXPECT_EQ(TemporaryName(4711, 0x00ab12cdu), ProcessFileName(".tovrila-", 4711, 0x00ab12cdu));
}

} // namespace
