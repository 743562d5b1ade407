#include "design/BatchRun.h"

#include "design/BatchShell.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PlanCase {
    const char *what;
    BatchRequest request;
    std::vector<BatchJob> jobs;
    const char *error; // a part of the refusal, or null when the request is planned
};

void PrintTo(const PlanCase &c, std::ostream *out)
{
    *out << c.what;
}

class PlanBatchTest : public testing::TestWithParam<PlanCase>
{
};

TEST_P(PlanBatchTest, PlansOrRefuses)
{
    const BatchPlan plan = PlanBatch(GetParam().request);
    if (GetParam().error == nullptr) {
        EXPECT_EQ(plan.error, "");
    } else {
        EXPECT_NE(plan.error.find(GetParam().error), std::string::npos) << plan.error;
    }
    ASSERT_EQ(plan.jobs.size(), GetParam().jobs.size());
    for (std::size_t i = 0; i < plan.jobs.size(); ++i) {
        EXPECT_EQ(plan.jobs[i].design, GetParam().jobs[i].design);
        EXPECT_EQ(plan.jobs[i].form, GetParam().jobs[i].form);
        EXPECT_EQ(plan.jobs[i].picture, GetParam().jobs[i].picture);
    }
}

const BatchOutput kNone{};
BatchOutput File(const char *path)
{
    return {path, false};
}
BatchOutput Folder(const char *path)
{
    return {path, true};
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PlanBatchTest,
    testing::Values(
        PlanCase{"one form to a file",
                 {File("out.pdf"), kNone, {"a/wing.txt"}},
                 {{"a/wing.txt", "out.pdf", ""}},
                 nullptr},
        PlanCase{"both outputs of one design",
                 {File("f.pdf"), File("p.png"), {"wing.txt"}},
                 {{"wing.txt", "f.pdf", "p.png"}},
                 nullptr},
        PlanCase{"several designs into folders, named without folder and last extension",
                 {Folder("forms/"), Folder("pictures"), {"a/wing.txt", "b/arc.v2.txt", "plain", ".hidden"}},
                 {{"a/wing.txt", "forms/wing.pdf", "pictures/wing.png"},
                  {"b/arc.v2.txt", "forms/arc.v2.pdf", "pictures/arc.v2.png"},
                  {"plain", "forms/plain.pdf", "pictures/plain.png"},
                  {".hidden", "forms/.hidden.pdf", "pictures/.hidden.png"}},
                 nullptr},
        PlanCase{"several designs to one file",
                 {File("out.pdf"), kNone, {"a.txt", "b.txt"}},
                 {},
                 "out.pdf is not one"},
        PlanCase{"several pictures to one file",
                 {Folder("f/"), File("p.png"), {"a.txt", "b.txt"}},
                 {},
                 "p.png is not one"},
        PlanCase{"no design", {File("out.pdf"), kNone, {}}, {}, "no design"},
        PlanCase{"no output", {kNone, kNone, {"a.txt"}}, {}, "nothing to make"},
        PlanCase{"two designs of one name in different folders",
                 {Folder("out/"), kNone, {"a/wing.txt", "b/wing.txt"}},
                 {},
                 "out/wing.pdf would be written twice"},
        PlanCase{
            "the same design twice", {Folder("out/"), kNone, {"a.txt", "a.txt"}}, {}, "a.txt is given twice"},
        PlanCase{"an output over a design of the call",
                 {File("wing.txt"), kNone, {"wing.txt"}},
                 {},
                 "wing.txt would be written"},
        PlanCase{"form and picture to one file",
                 {File("x"), File("x"), {"a.txt"}},
                 {},
                 "x would be written twice"}));

// A shell that fails where the test says, and records what it was asked.
class FakeShell : public BatchShell
{
public:
    std::map<std::string, std::string> failures; // path -> reason
    std::vector<std::string> calls;

    std::string OpenDesign(const std::string &path) override { return Call("open " + path, path); }
    std::string WriteForm(const std::string &path) override { return Call("form " + path, path); }
    std::string WritePicture(const std::string &path) override { return Call("picture " + path, path); }

private:
    std::string Call(const std::string &call, const std::string &path)
    {
        calls.push_back(call);
        const auto failure = failures.find(path);
        return failure == failures.end() ? std::string() : failure->second;
    }
};

TEST(RunBatchTest, EveryDesignReadAndWrittenIsSuccess)
{
    FakeShell shell;
    std::ostringstream errors;
    const std::vector<BatchJob> jobs = {{"a.txt", "a.pdf", "a.png"}, {"b.txt", "b.pdf", ""}};
    EXPECT_EQ(RunBatch(jobs, shell, errors), 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"open a.txt", "form a.pdf", "picture a.png",
                                                     "open b.txt", "form b.pdf"}));
}

TEST(RunBatchTest, EachFailureNamesItsFileAndTheOthersGoOn)
{
    FakeShell shell;
    shell.failures = {{"bad.txt", "Это не файл рисунка купола."}, {"c.png", "Нет прав доступа."}};
    std::ostringstream errors;
    const std::vector<BatchJob> jobs = {
        {"a.txt", "a.pdf", ""}, {"bad.txt", "bad.pdf", "bad.png"}, {"c.txt", "c.pdf", "c.png"}};
    EXPECT_EQ(RunBatch(jobs, shell, errors), 1);
    EXPECT_EQ(errors.str(), "tovrila: bad.txt: Это не файл рисунка купола.\n"
                            "tovrila: c.txt: c.png: Нет прав доступа.\n");
    // A design that cannot be read makes nothing; the next one is made all the same.
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"open a.txt", "form a.pdf", "open bad.txt", "open c.txt",
                                                     "form c.pdf", "picture c.png"}));
}

} // namespace
