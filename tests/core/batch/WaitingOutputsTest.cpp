#include "batch/BatchRun.h"
#include "batch/BatchShell.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A shell whose outputs wait until they are finished; the finish fails the outputs the test names, and
// the shell records each finish with the outputs it put in place.
class WaitingShell : public BatchShell
{
public:
    std::map<std::string, std::string> failAtFinish; // path -> reason
    std::map<std::string, std::string> failAtWrite;
    std::vector<std::vector<std::string>> finishes;

    std::string OpenDesign(const std::string &) override { return {}; }
    std::string WriteForm(const std::string &path) override { return Write(path); }
    std::string WritePicture(const std::string &path) override { return Write(path); }
    std::string WriteView(const std::string &path) override { return Write(path); }
    std::size_t WaitingOutputs() const override { return waiting.size(); }
    std::vector<OutputFailure> FinishOutputs() override
    {
        std::vector<OutputFailure> failures;
        for (const std::string &path : waiting)
            if (const auto failure = failAtFinish.find(path); failure != failAtFinish.end())
                failures.push_back({path, failure->second});
        if (!waiting.empty())
            finishes.push_back(waiting);
        waiting.clear();
        return failures;
    }

protected:
    std::string Write(const std::string &path)
    {
        if (const auto failure = failAtWrite.find(path); failure != failAtWrite.end())
            return failure->second;
        waiting.push_back(path);
        const std::lock_guard<std::mutex> held(lock);
        ++written;
        wrote.notify_all();
        return {};
    }
    std::vector<std::string> waiting;
    std::mutex lock;
    std::condition_variable wrote;
    std::size_t written = 0;
};

// The same, its outputs put in place a group at a time on another thread. The first group's finish
// waits, for a bounded time, until the shell writes an output of the next group, which it does only
// while that group is put in place apart from the jobs.
class GroupShell : public WaitingShell
{
public:
    bool overlapped = false;
    bool finishedApart = true;
    bool wordedHere = true;
    bool oneGroupAtATime = true;
    std::thread::id shellThread = std::this_thread::get_id();

    std::unique_ptr<OutputGroup> TakeWaitingOutputs() override
    {
        oneGroupAtATime = oneGroupAtATime && unfinished == 0;
        ++unfinished;
        auto group = std::make_unique<Group>(*this, waiting, finishes.empty());
        finishes.push_back(waiting);
        waiting.clear();
        return group;
    }

private:
    class Group : public OutputGroup
    {
    public:
        Group(GroupShell &shell, std::vector<std::string> paths, bool first)
            : shell(shell), paths(std::move(paths)), first(first)
        {
            const std::lock_guard<std::mutex> held(shell.lock);
            writtenBefore = shell.written;
        }
        void Finish() override
        {
            if (std::this_thread::get_id() == shell.shellThread)
                shell.finishedApart = false;
            if (!first)
                return;
            std::unique_lock<std::mutex> held(shell.lock);
            shell.overlapped = shell.wrote.wait_for(held, std::chrono::seconds(10),
                                                    [&] { return shell.written > writtenBefore; });
        }
        std::vector<OutputFailure> Failures() override
        {
            if (std::this_thread::get_id() != shell.shellThread)
                shell.wordedHere = false;
            --shell.unfinished;
            std::vector<OutputFailure> failures;
            for (const std::string &path : paths)
                if (const auto failure = shell.failAtFinish.find(path); failure != shell.failAtFinish.end())
                    failures.push_back({path, failure->second});
            return failures;
        }

    private:
        GroupShell &shell;
        std::vector<std::string> paths;
        bool first;
        std::size_t writtenBefore = 0;
    };
    int unfinished = 0;
};

std::vector<BatchJob> Jobs(int count)
{
    std::vector<BatchJob> jobs;
    for (int i = 0; i < count; ++i) {
        const std::string name = "d" + std::to_string(i);
        jobs.push_back({name + ".txt", name + ".pdf", name + ".png"});
    }
    return jobs;
}

TEST(WaitingOutputsTest, AFailureOfTheFinishIsALineOfItsJobAfterTheLinesItHad)
{
    WaitingShell shell;
    shell.failAtWrite = {{"d1.pdf", "no room"}};
    shell.failAtFinish = {{"d1.png", "input/output error"}, {"d2.pdf", "input/output error"}};
    std::ostringstream errors;
    EXPECT_EQ(RunBatch(Jobs(4), shell, errors), 1);
    EXPECT_EQ(errors.str(), "tovrila: d1.txt: d1.pdf: no room\n"
                            "tovrila: d1.txt: d1.png: input/output error\n"
                            "tovrila: d2.txt: d2.pdf: input/output error\n");
    ASSERT_EQ(shell.finishes.size(), 1u) << "four designs' outputs are finished together";
    EXPECT_EQ(shell.finishes[0].size(), 7u);
}

TEST(WaitingOutputsTest, AtMost64OutputsWaitAndEveryOneIsFinished)
{
    WaitingShell shell;
    std::ostringstream errors;
    EXPECT_EQ(RunBatch(Jobs(70), shell, errors), 0);
    EXPECT_EQ(errors.str(), "");
    std::size_t finished = 0;
    for (const std::vector<std::string> &finish : shell.finishes) {
        EXPECT_LE(finish.size(), 64u);
        finished += finish.size();
    }
    EXPECT_EQ(finished, 140u);
    EXPECT_EQ(shell.finishes.size(), 3u);
}

TEST(WaitingOutputsTest, ProcessesReportTheFinishsFailuresInTheOrderOfTheJobs)
{
    const auto make = [] {
        auto shell = std::make_unique<WaitingShell>();
        shell->failAtFinish = {{"d3.png", "lost"}, {"d40.pdf", "lost"}};
        return shell;
    };
    std::ostringstream errors;
    EXPECT_EQ(RunBatchInProcesses(Jobs(50), 3, make, errors, "ended"), 1);
    EXPECT_EQ(errors.str(), "tovrila: d3.txt: d3.png: lost\n"
                            "tovrila: d40.txt: d40.pdf: lost\n");
}

TEST(WaitingOutputsTest, AGroupIsPutInPlaceApartWhileTheNextJobsRun)
{
    GroupShell shell;
    shell.failAtFinish = {{"d3.png", "lost"}, {"d40.pdf", "lost"}, {"d69.png", "lost"}};
    std::ostringstream errors;
    EXPECT_EQ(RunBatch(Jobs(70), shell, errors), 1);
    EXPECT_EQ(errors.str(), "tovrila: d3.txt: d3.png: lost\n"
                            "tovrila: d40.txt: d40.pdf: lost\n"
                            "tovrila: d69.txt: d69.png: lost\n");
    EXPECT_TRUE(shell.overlapped) << "the jobs went on while the first group was put in place";
    EXPECT_TRUE(shell.finishedApart);
    EXPECT_TRUE(shell.wordedHere) << "failures are worded on the shell's thread";
    EXPECT_TRUE(shell.oneGroupAtATime) << "a group is taken only once the one before is in place";
    std::size_t finished = 0;
    for (const std::vector<std::string> &finish : shell.finishes) {
        EXPECT_LE(finish.size(), 64u);
        finished += finish.size();
    }
    EXPECT_EQ(finished, 140u);
}

} // namespace
