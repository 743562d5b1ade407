#include "batch/BatchRun.h"
#include "batch/BatchShell.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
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

private:
    std::string Write(const std::string &path)
    {
        if (const auto failure = failAtWrite.find(path); failure != failAtWrite.end())
            return failure->second;
        waiting.push_back(path);
        return {};
    }
    std::vector<std::string> waiting;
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

} // namespace
