#include "disk/ProcessIdentity.h"

#include "support/DeadPid.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(ProcessIdentity, ThisProcessIsRunningAndKnownByItsBootAndStart)
{
    const ProcessIdentity self = ThisProcess();
    EXPECT_EQ(self.pid, ::getpid());
    EXPECT_EQ(self.bootId.size(), 36u) << self.bootId;
    EXPECT_GT(self.startTime, 0u);
    EXPECT_EQ(ThisProcess(), self);
    EXPECT_TRUE(StillRunning(self));
}

struct Other {
    const char *what;
    bool otherPid;
    bool otherBoot;
    int startShift; // added to this process's start time; with -1 the start time is not known
    bool running;
};

void PrintTo(const Other &other, std::ostream *out)
{
    *out << other.what;
}

class ProcessIdentityOther : public ::testing::TestWithParam<Other>
{
};

TEST_P(ProcessIdentityOther, IsRunningOnlyWhenPidBootAndStartAllMatch)
{
    const Other &other = GetParam();
    ProcessIdentity process = ThisProcess();
    if (other.otherPid)
        process.pid = DeadPid();
    if (other.otherBoot)
        process.bootId = "00000000-0000-4000-8000-000000000000";
    if (other.startShift < 0)
        process.startTime = 0;
    else
        process.startTime += static_cast<std::uint64_t>(other.startShift);
    EXPECT_EQ(StillRunning(process), other.running);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessIdentityOther,
    ::testing::Values(Other{"this process", false, false, 0, true},
                      Other{"a pid that is gone", true, false, 0, false},
                      Other{"the same pid in another boot", false, true, 0, false},
                      Other{"the same pid started later", false, false, 7, false},
                      Other{"the same pid, no start time known", false, false, -1, true}),
    [](const ::testing::TestParamInfo<Other> &info) { return "Case" + std::to_string(info.index); });

TEST(ProcessIdentity, NoPidIsNoProcess)
{
    EXPECT_FALSE(StillRunning({0, {}, 0}));
    EXPECT_FALSE(StillRunning({-1, {}, 0}));
}

TEST(ProcessIdentity, TheStartTimeIsTheTwentySecondFieldOfStat)
{
    const std::string fields = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 123456 20 21";
    EXPECT_EQ(StartTimeInStat("4242 (tovrila)" + fields), 123456u);
    EXPECT_EQ(StartTimeInStat("4242 (a (b) c)" + fields), 123456u);
    EXPECT_EQ(StartTimeInStat("4242 (tovrila) S 1 2 3"), 0u);
    EXPECT_EQ(StartTimeInStat("4242 (tovrila) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 12x 20"), 0u);
    EXPECT_EQ(StartTimeInStat("4242 tovrila" + fields), 0u);
    EXPECT_EQ(StartTimeInStat(""), 0u);
}

TEST(ProcessIdentity, TheStateIsTheThirdFieldOfStat)
{
    EXPECT_EQ(StateInStat("4242 (tovrila) S 1 2 3"), 'S');
    EXPECT_EQ(StateInStat("4242 (a) Z) Z 1"), 'Z');
    EXPECT_EQ(StateInStat("4242 (tovrila)"), 0);
    EXPECT_EQ(StateInStat("4242 tovrila S"), 0);
    EXPECT_EQ(StateInStat(""), 0);
}

// A run killed while its parent is busy stays a zombie until the parent collects it: its pid still
// takes signals, but its copies and temporaries are no one's any more.
TEST(ProcessIdentity, AZombieHasEnded)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    const std::string stat = "/proc/" + std::to_string(child) + "/stat";
    char state = 0;
    for (int i = 0; i < 2000 && state != 'Z'; ++i) {
        std::ifstream in(stat);
        std::string line;
        std::getline(in, line);
        state = StateInStat(line);
        if (state != 'Z')
            ::usleep(1000);
    }
    const bool gone = ProcessGone(child);
    const bool running = StillRunning({child, {}, 0});
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(state, 'Z');
    EXPECT_TRUE(gone);
    EXPECT_FALSE(running);
    EXPECT_FALSE(ProcessGone(::getpid()));
}

} // namespace
