#include "design/BatchRun.h"

#include "design/BatchShell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct PlanCase {
    const char *what;
    BatchRequest request;
    std::vector<BatchJob> jobs;
    const char *error; // a part of the refusal, or null when the request is planned
};

// GoogleTest finds this through the argument's namespace and prints the words in place of the raw
// bytes of the row.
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

// Stands for an output that was not asked for. With it in both places the request is refused as
// NothingToMake.
const BatchOutput kNone{};
BatchOutput File(const char *path)
{
    return {path, false};
}
// The flag makes the path a folder, not a slash at its end: Folder("pictures") is expected to give
// "pictures/wing.png", with the slash put in by the plan.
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

// The same files named in other ways: a design and an output that are one file, or two outputs that
// are, are refused whatever their paths look like; so is an output that is already a design. Run in a
// folder of its own that holds the designs a.txt and b.txt, a form, notes and links.
class PlanOnDiskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char *base = std::getenv("TMPDIR");
        std::string name = std::string(base && *base ? base : "/tmp") + "/tovrila-plan-XXXXXX";
        // mkdtemp writes the final name over the X characters in place, so it needs a string of
        // its own that it may change.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        // The working directory belongs to the whole process, so the old one is kept for TearDown
        // to put back before other tests run.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        std::filesystem::create_directory("sub");
        std::filesystem::create_directory("forms");
        // The cases below tell a design by how its bytes begin, not by its name: forms/a.pdf
        // starts like a.txt and is protected as a design, while notes.txt has the same words
        // further on in its line and may be replaced.
        Write("a.txt", "7-cell canopy\r\nName: A\r\n");
        Write("b.txt", "9-cell canopy\r\nName: B\r\n");
        Write("old.pdf", "%PDF-1.4 an old form");
        Write("notes.txt", "Packing list: 7-cell canopy\r\n");
        Write("forms/a.pdf", "7-cell canopy\r\nName: a design named .pdf\r\n");
        // The three links need different means to see through. link.pdf leads to a file that
        // exists, dangling.pdf to one that does not, so only the link's own text tells where a
        // write would land. hard.pdf is no link to follow at all: it shares only its file identity
        // with a.txt.
        std::filesystem::create_symlink("a.txt", "link.pdf");
        std::filesystem::create_symlink("missing.pdf", "dangling.pdf");
        std::filesystem::create_hard_link("a.txt", "hard.pdf");
    }
    void TearDown() override
    {
        // Leave the folder before removing it, or the process would stay in a working directory
        // that is gone and later relative paths would fail.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next step looks at it.
    static void Write(const char *name, const char *bytes) { std::ofstream(name, std::ios::binary) << bytes; }

    std::string folder;
    std::filesystem::path previous;
};

TEST_F(PlanOnDiskTest, RefusesTheSameFileUnderAnotherName)
{
    struct Case {
        BatchRequest request;
        std::string error; // the whole line, or empty when the request is planned
    };
    const std::string here = folder + "/a.txt";
    const Case cases[] = {
        {{File("./a.txt"), kNone, {"a.txt"}}, "./a.txt would be written over the design a.txt"},
        {{kNone, File(here.c_str()), {"a.txt"}}, here + " would be written over the design a.txt"},
        {{File("link.pdf"), kNone, {"a.txt"}}, "link.pdf would be written over the design a.txt"},
        {{File("hard.pdf"), kNone, {"a.txt"}}, "hard.pdf would be written over the design a.txt"},
        {{File("sub/../a.txt"), kNone, {"a.txt"}}, "sub/../a.txt would be written over the design a.txt"},
        {{File("out.pdf"), File("./out.pdf"), {"a.txt"}}, "./out.pdf would be written twice (as out.pdf)"},
        {{File("old.pdf"), File("sub/../old.pdf"), {"a.txt"}},
         "sub/../old.pdf would be written twice (as old.pdf)"},
        {{File("dangling.pdf"), File("missing.pdf"), {"a.txt"}},
         "missing.pdf would be written twice (as dangling.pdf)"},
        {{File("dangling.pdf"), kNone, {"missing.pdf"}},
         "dangling.pdf would be written over the design missing.pdf"},
        {{File("b.txt"), kNone, {"a.txt"}},
         "b.txt is a design, and a form is never written over one (the output's name comes right after "
         "--print-pdf)"},
        {{kNone, File("b.txt"), {"a.txt"}},
         "b.txt is a design, and a picture is never written over one (the output's name comes right after "
         "--export-png)"},
        {{Folder("forms"), kNone, {"a.txt"}},
         "forms/a.pdf is a design, and a form is never written over one (the output's name comes right after "
         "--print-pdf)"},
        {{kNone, kNone, {"a.txt", "./a.txt"}}, "nothing to make: give --print-pdf or --export-png"},
        {{Folder("sub/"), kNone, {"a.txt", "./a.txt"}}, "./a.txt is given twice (as a.txt)"},
        {{Folder("sub/"), kNone, {"a.txt", "link.pdf"}}, "link.pdf is given twice (as a.txt)"},
        // Files that are no design are replaced as asked: an old form, notes, a file yet to be made.
        {{File("old.pdf"), File("notes.txt"), {"a.txt"}}, ""},
        {{File("new.pdf"), File("sub/new.png"), {"a.txt"}}, ""},
        {{Folder("sub/"), Folder("./sub"), {"a.txt", "./b.txt"}}, ""},
        {{File("missing/new.pdf"), kNone, {"a.txt"}}, ""},
    };
    for (const Case &c : cases) {
        const BatchPlan plan = PlanBatch(c.request);
        EXPECT_EQ(plan.error, c.error);
        EXPECT_EQ(plan.jobs.size(), c.error.empty() ? c.request.designs.size() : 0u) << c.error;
    }
}

// A shell that fails where the test says, and records what it was asked.
class FakeShell : public BatchShell
{
public:
    // Looked up by path alone, whichever call brings it, so a test can fail an open, a form or a
    // picture by naming its file.
    std::map<std::string, std::string> failures; // path -> reason
    std::vector<std::string> calls;

    std::string OpenDesign(const std::string &path) override { return Call("open " + path, path); }
    std::string WriteForm(const std::string &path) override { return Call("form " + path, path); }
    std::string WritePicture(const std::string &path) override { return Call("picture " + path, path); }

private:
    // The call is recorded before the failure is looked up, so failed calls appear in the list
    // too. An empty answer means success; other text is the reason that RunBatch reports.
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
    // The second job has an empty picture path, which means no picture is wanted: the shell must
    // not be asked for one.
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
    // The two failures fall at different steps. bad.txt fails on opening, so its line names the
    // design alone. c.txt opens and gets its form, then its picture fails, so its line names the
    // design and then the output.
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
