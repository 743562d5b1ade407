#include "batch/BatchRun.h"

#include "batch/BatchShell.h"
#include "support/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sched.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Reason = BatchRefusal::Reason;

struct PlanCase {
    const char *what;
    BatchRequest request;
    std::vector<BatchJob> jobs;
    Reason refusal = Reason::None;
    const char *file = ""; // the file the refusal names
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
    EXPECT_EQ(plan.refusal.reason, GetParam().refusal);
    EXPECT_EQ(plan.refusal.file, GetParam().file);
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

BatchRefusal Refused(Reason reason = Reason::None, std::string file = {}, std::string first = {},
                     std::string second = {}, bool form = false)
{
    BatchRefusal refusal;
    refusal.reason = reason;
    refusal.file = std::move(file);
    refusal.first = std::move(first);
    refusal.second = std::move(second);
    refusal.form = form;
    return refusal;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PlanBatchTest,
    testing::Values(
        PlanCase{
            "one form to a file", {File("out.pdf"), kNone, {"a/wing.txt"}}, {{"a/wing.txt", "out.pdf", ""}}},
        PlanCase{"both outputs of one design",
                 {File("f.pdf"), File("p.png"), {"wing.txt"}},
                 {{"wing.txt", "f.pdf", "p.png"}}},
        PlanCase{"several designs into folders, named without folder and last extension",
                 {Folder("forms/"), Folder("pictures"), {"a/wing.txt", "b/arc.v2.txt", "plain", ".hidden"}},
                 {{"a/wing.txt", "forms/wing.pdf", "pictures/wing.png"},
                  {"b/arc.v2.txt", "forms/arc.v2.pdf", "pictures/arc.v2.png"},
                  {"plain", "forms/plain.pdf", "pictures/plain.png"},
                  {".hidden", "forms/.hidden.pdf", "pictures/.hidden.png"}}},
        PlanCase{"several designs to one file",
                 {File("out.pdf"), kNone, {"a.txt", "b.txt"}},
                 {},
                 Reason::SeveralDesignsToOneFile,
                 "out.pdf"},
        PlanCase{"several pictures to one file",
                 {Folder("f/"), File("p.png"), {"a.txt", "b.txt"}},
                 {},
                 Reason::SeveralDesignsToOneFile,
                 "p.png"},
        PlanCase{"no design", {File("out.pdf"), kNone, {}}, {}, Reason::NoDesign},
        PlanCase{"no output", {kNone, kNone, {"a.txt"}}, {}, Reason::NothingToMake},
        PlanCase{"two designs of one name in different folders",
                 {Folder("out/"), kNone, {"a/wing.txt", "b/wing.txt"}},
                 {},
                 Reason::WrittenTwice,
                 "out/wing.pdf"},
        PlanCase{"the same design twice",
                 {Folder("out/"), kNone, {"a.txt", "a.txt"}},
                 {},
                 Reason::GivenTwice,
                 "a.txt"},
        PlanCase{"an output over a design of the call",
                 {File("wing.txt"), kNone, {"wing.txt"}},
                 {},
                 Reason::OverItsDesign,
                 "wing.txt"},
        PlanCase{"form and picture to one file",
                 {File("x"), File("x"), {"a.txt"}},
                 {},
                 Reason::WrittenTwice,
                 "x"}));

TEST(PlanBatchTest, MakesEachOutputFolderOnce)
{
    EXPECT_EQ(PlanBatch({Folder("forms/"), Folder("pictures/new/"), {"a.txt", "b.txt"}}).folders,
              (std::vector<std::string>{"forms/", "pictures/new/"}));
    EXPECT_EQ(PlanBatch({Folder("out/"), Folder("out/"), {"a.txt"}}).folders,
              (std::vector<std::string>{"out/"}));
    EXPECT_EQ(PlanBatch({File("a.pdf"), Folder("out/"), {"a.txt"}}).folders,
              (std::vector<std::string>{"out/"}));
    EXPECT_TRUE(PlanBatch({File("a.pdf"), File("a.png"), {"a.txt"}}).folders.empty());
    EXPECT_TRUE(PlanBatch({Folder("out/"), kNone, {"a.txt", "a.txt"}}).folders.empty());
}

// The same files named in other ways: a design and an output that are one file, or two outputs that
// are, are refused whatever their paths look like; so is an output that is already a design. Run in a
// folder of its own that holds the designs a.txt and b.txt, a form, notes and links.
class PlanOnDiskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(made.path.empty());
        folder = made.path;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        std::filesystem::create_directory("sub");
        std::filesystem::create_directory("forms");
        Write("a.txt", "7-cell canopy\r\nName: A\r\n");
        Write("b.txt", "9-cell canopy\r\nName: B\r\n");
        Write("old.pdf", "%PDF-1.4 an old form");
        Write("notes.txt", "Packing list: 7-cell canopy\r\n");
        Write("forms/a.pdf", "7-cell canopy\r\nName: a design named .pdf\r\n");
        std::filesystem::create_symlink("a.txt", "link.pdf");
        std::filesystem::create_symlink("missing.pdf", "dangling.pdf");
        std::filesystem::create_hard_link("a.txt", "hard.pdf");
    }
    void TearDown() override { std::filesystem::current_path(previous); }
    static void Write(const char *name, const char *bytes) { std::ofstream(name, std::ios::binary) << bytes; }

    const TemporaryFolder made{"tovrila-plan"};
    std::string folder;
    std::filesystem::path previous;
};

TEST_F(PlanOnDiskTest, RefusesTheSameFileUnderAnotherName)
{
    struct Case {
        BatchRequest request;
        BatchRefusal refusal; // none when the request is planned
    };
    const std::string here = folder + "/a.txt";
    const Case cases[] = {
        {{File("./a.txt"), kNone, {"a.txt"}}, Refused(Reason::OverItsDesign, "./a.txt", "a.txt")},
        {{kNone, File(here.c_str()), {"a.txt"}}, Refused(Reason::OverItsDesign, here, "a.txt")},
        {{File("link.pdf"), kNone, {"a.txt"}}, Refused(Reason::OverItsDesign, "link.pdf", "a.txt")},
        {{File("hard.pdf"), kNone, {"a.txt"}}, Refused(Reason::OverItsDesign, "hard.pdf", "a.txt")},
        {{File("sub/../a.txt"), kNone, {"a.txt"}}, Refused(Reason::OverItsDesign, "sub/../a.txt", "a.txt")},
        {{File("out.pdf"), File("./out.pdf"), {"a.txt"}},
         Refused(Reason::WrittenTwice, "./out.pdf", "out.pdf")},
        {{File("old.pdf"), File("sub/../old.pdf"), {"a.txt"}},
         Refused(Reason::WrittenTwice, "sub/../old.pdf", "old.pdf")},
        {{File("dangling.pdf"), File("missing.pdf"), {"a.txt"}},
         Refused(Reason::WrittenTwice, "missing.pdf", "dangling.pdf")},
        {{File("dangling.pdf"), kNone, {"missing.pdf"}},
         Refused(Reason::OverItsDesign, "dangling.pdf", "missing.pdf")},
        {{File("b.txt"), kNone, {"a.txt"}}, Refused(Reason::OverADesign, "b.txt", "", "", true)},
        {{kNone, File("b.txt"), {"a.txt"}}, Refused(Reason::OverADesign, "b.txt", "", "", false)},
        {{Folder("forms"), kNone, {"a.txt"}}, Refused(Reason::OverADesign, "forms/a.pdf", "", "", true)},
        {{kNone, kNone, {"a.txt", "./a.txt"}}, Refused(Reason::NothingToMake)},
        {{Folder("sub/"), kNone, {"a.txt", "./a.txt"}}, Refused(Reason::GivenTwice, "./a.txt", "a.txt")},
        {{Folder("sub/"), kNone, {"a.txt", "link.pdf"}}, Refused(Reason::GivenTwice, "link.pdf", "a.txt")},
        {{Folder("sub/"), kNone, {"a.txt", "sub/a.txt"}},
         Refused(Reason::WrittenTwice, "sub/a.pdf", "a.txt", "sub/a.txt")},
        // What an output may replace: an old form, a file yet to be made; never notes that a reader takes
        // for a design, since their first line names a kind.
        {{File("old.pdf"), kNone, {"a.txt"}}, Refused()},
        {{File("old.pdf"), File("notes.txt"), {"a.txt"}}, Refused(Reason::OverADesign, "notes.txt")},
        {{File("new.pdf"), File("sub/new.png"), {"a.txt"}}, Refused()},
        {{Folder("sub/"), Folder("./sub"), {"a.txt", "./b.txt"}}, Refused()},
        {{File("missing/new.pdf"), kNone, {"a.txt"}}, Refused()},
    };
    for (const Case &c : cases) {
        const BatchPlan plan = PlanBatch(c.request);
        EXPECT_EQ(plan.refusal.reason, c.refusal.reason) << c.refusal.file;
        EXPECT_EQ(plan.refusal.file, c.refusal.file);
        EXPECT_EQ(plan.refusal.first, c.refusal.first) << c.refusal.file;
        EXPECT_EQ(plan.refusal.second, c.refusal.second) << c.refusal.file;
        EXPECT_EQ(plan.refusal.form, c.refusal.form) << c.refusal.file;
        EXPECT_EQ(plan.jobs.size(), c.refusal ? 0u : c.request.designs.size()) << c.refusal.file;
    }
}

// The files an output may replace, for each kind of output: nothing, an empty file or one of its own
// kind. A design by the reader's rule (whatever stands before the kind on its first line), any other
// file and one that cannot be read are refused, and the refusal names the file.
class OutputGuardTest : public PlanOnDiskTest
{
protected:
    // The refusal of the request, made as the user nobody when this runs as root, since root reads a
    // file of any mode.
    static Reason RefusalOf(const BatchRequest &request, bool asNobody)
    {
        if (!asNobody)
            return PlanBatch(request).refusal.reason;
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(100);
            ::_exit(static_cast<int>(PlanBatch(request).refusal.reason));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) < 100 ? static_cast<Reason>(WEXITSTATUS(status))
                                                              : Reason::None;
    }
};

TEST_F(OutputGuardTest, AnOutputReplacesOnlyNothingAnEmptyFileOrOneOfItsKind)
{
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    Write("bom.txt", "\xef\xbb\xbf"
                     "7-cell canopy\r\nName: BOM\r\n");
    Write("space.txt", " 9-cell canopy\r\n");
    Write("mine.txt", "My 7-cell canopy\r\nName: hand-edited\r\n");
    Write("bare.txt", "7-cell");
    Write("long.txt", (std::string(250, 'x') + "9-cell" + std::string(100, 'y') + "\r\n").c_str());
    Write("locked.txt", "7-cell canopy\r\n");
    ASSERT_EQ(::chmod("locked.txt", 0), 0);
    Write("letter.txt", "Dear maker,\r\nthe 7-cell canopy of last week\r\n");
    Write("form.pdf", "%PDF-1.7\n%%EOF\n");
    std::ofstream("picture.png", std::ios::binary) << png;
    Write("empty.pdf", "");
    Write("almost.pdf", "%PDF");
    ASSERT_EQ(::chmod(".", 0755), 0);

    struct Row {
        const char *file;
        Reason asForm;
        Reason asPicture;
    };
    const Row rows[] = {
        {"bom.txt", Reason::OverADesign, Reason::OverADesign},
        {"space.txt", Reason::OverADesign, Reason::OverADesign},
        {"mine.txt", Reason::OverADesign, Reason::OverADesign},
        {"bare.txt", Reason::OverADesign, Reason::OverADesign},
        {"long.txt", Reason::OverAnotherFile, Reason::OverAnotherFile}, // the kind beyond 254 characters
        {"locked.txt", Reason::OverAnUnreadableFile, Reason::OverAnUnreadableFile},
        {"letter.txt", Reason::OverAnotherFile, Reason::OverAnotherFile},
        {"almost.pdf", Reason::OverAnotherFile, Reason::OverAnotherFile},
        {"form.pdf", Reason::None, Reason::OverAnotherFile},
        {"picture.png", Reason::OverAnotherFile, Reason::None},
        {"empty.pdf", Reason::None, Reason::None},
        {"missing.pdf", Reason::None, Reason::None},
        {"dangling.pdf", Reason::None, Reason::None},
    };
    const bool root = ::geteuid() == 0;
    for (const Row &row : rows) {
        for (const bool form : {true, false}) {
            const BatchRequest request{
                form ? File(row.file) : kNone, form ? kNone : File(row.file), {"a.txt"}};
            const Reason expected = form ? row.asForm : row.asPicture;
            EXPECT_EQ(RefusalOf(request, root && std::string(row.file) == "locked.txt"), expected)
                << row.file << (form ? " as a form" : " as a picture");
            if (!root || std::string(row.file) != "locked.txt") {
                const BatchPlan plan = PlanBatch(request);
                EXPECT_EQ(plan.refusal.file, expected == Reason::None ? "" : row.file) << row.file;
                EXPECT_EQ(plan.refusal.form, expected != Reason::None && form) << row.file;
            }
        }
    }
    // An output folder's file is held to the same rule.
    Write("sub/notes.png", "not a picture");
    EXPECT_EQ(PlanBatch({kNone, Folder("sub/"), {"notes.txt"}}).refusal.reason, Reason::OverAnotherFile);
}

// A shell that fails where the test says, and records what it was asked.
class FakeShell : public BatchShell
{
public:
    std::map<std::string, std::string> failures; // path -> reason
    std::vector<std::string> calls;

    std::string OpenDesign(const std::string &path) override { return Call("open " + path, path); }
    std::string WriteForm(const std::string &path) override { return Call("form " + path, path); }
    std::string WritePicture(const std::string &path) override { return Call("picture " + path, path); }
    std::string WriteView(const std::string &path) override { return Call("view " + path, path); }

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

// The view is the third file of a job, written after the picture; its failure names it and the next
// design is made all the same.
TEST(RunBatchTest, TheViewFollowsThePictureAndItsFailureNamesIt)
{
    FakeShell shell;
    shell.failures = {{"a-view.png", "Нет прав доступа."}};
    std::ostringstream errors;
    const std::vector<BatchJob> jobs = {{"a.txt", "", "a.png", "a-view.png"},
                                        {"b.txt", "b.pdf", "", "b-view.png"}};
    EXPECT_EQ(RunBatch(jobs, shell, errors), 1);
    EXPECT_EQ(errors.str(), "tovrila: a.txt: a-view.png: Нет прав доступа.\n");
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"open a.txt", "picture a.png", "view a-view.png",
                                                     "open b.txt", "form b.pdf", "view b-view.png"}));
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

TEST(RunBatchTest, NamesWithALineBreakStayOnTheirLine)
{
    FakeShell shell;
    shell.failures = {{"a\nb.txt", "Нет такого файла или папки."}, {"out/it's.pdf", "Нет прав доступа."}};
    std::ostringstream errors;
    EXPECT_EQ(RunBatch({{"a\nb.txt", "out/a\nb.pdf", ""}, {"it's.txt", "out/it's.pdf", ""}}, shell, errors),
              1);
    EXPECT_EQ(errors.str(), "tovrila: 'a'$'\\n''b.txt': Нет такого файла или папки.\n"
                            "tovrila: 'it'\\''s.txt': 'out/it'\\''s.pdf': Нет прав доступа.\n");
}

// A folder of its own for each test, removed after it.
class FolderTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(made.path.empty()); }

    const TemporaryFolder made{"tovrila-batch"};
    const std::string folder = made.path + "/";
};

TEST_F(FolderTest, MakesOutputFoldersWithTheirParents)
{
    std::filesystem::create_directory(folder + "forms");
    std::ofstream(folder + "notes.txt") << "notes";
    const FolderFailure made =
        MakeOutputFolders({folder + "forms/", folder + "new/deeper/", folder + "new/other"});
    EXPECT_EQ(made.error, 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "new/deeper"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "new/other"));

    const FolderFailure refused = MakeOutputFolders({folder + "notes.txt/sub/", folder + "after/"});
    EXPECT_EQ(refused.folder, folder + "notes.txt/sub/");
    EXPECT_EQ(refused.error, ENOTDIR);
    EXPECT_FALSE(std::filesystem::exists(folder + "after")) << "the folders after a failure are not made";
    EXPECT_EQ(MakeOutputFolders({folder + "notes.txt/"}).error, ENOTDIR);
}

// A shell that makes each output as a new file, so a job made twice fails the second time, and fails
// designs named "bad"; a design named "crash" ends its process at once.
class FileShell : public BatchShell
{
public:
    std::string OpenDesign(const std::string &path) override
    {
        if (path.find("crash") != std::string::npos)
            ::_exit(3);
        return path.find("bad") != std::string::npos ? "Это не файл рисунка купола." : "";
    }
    std::string WriteForm(const std::string &path) override { return Make(path); }
    std::string WritePicture(const std::string &path) override { return Make(path); }
    std::string WriteView(const std::string &path) override { return Make(path); }

private:
    static std::string Make(const std::string &path)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return "made twice";
        const std::string pid = std::to_string(::getpid());
        const bool wrote = ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
        ::close(fd);
        return wrote ? "" : "not written";
    }
};

std::vector<BatchJob> Jobs(const std::string &folder, const std::vector<std::string> &designs)
{
    std::vector<BatchJob> jobs;
    for (const std::string &design : designs)
        jobs.push_back(
            {design, folder + design + ".pdf", design.starts_with("p") ? folder + design + ".png" : ""});
    return jobs;
}

TEST_F(FolderTest, ProcessesMakeTheFilesAndLinesOfOneProcess)
{
    const std::vector<std::string> designs = {"a", "p1", "b", "bad1", "p2", "c", "d", "bad2", "p3", "e", "f"};
    std::ostringstream alone;
    FileShell shell;
    const std::string one = folder + "one/";
    std::filesystem::create_directory(one);
    const int status = RunBatch(Jobs(one, designs), shell, alone);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(alone.str(), "tovrila: bad1: Это не файл рисунка купола.\n"
                           "tovrila: bad2: Это не файл рисунка купола.\n");

    for (const int processes : {1, 2, 3, 16}) {
        const std::string out = folder + std::to_string(processes) + "/";
        std::filesystem::create_directory(out);
        std::ostringstream errors;
        const auto make = [] { return std::make_unique<FileShell>(); };
        EXPECT_EQ(RunBatchInProcesses(Jobs(out, designs), processes, make, errors, "lost"), status)
            << processes;
        EXPECT_EQ(errors.str(), alone.str()) << processes;
        std::set<std::string> made;
        std::set<std::string> pids;
        for (const auto &entry : std::filesystem::directory_iterator(out)) {
            made.insert(entry.path().filename().string());
            std::ifstream file(entry.path());
            pids.insert(std::string(std::istreambuf_iterator<char>(file), {}));
        }
        std::set<std::string> expected;
        for (const auto &entry : std::filesystem::directory_iterator(one))
            expected.insert(entry.path().filename().string());
        EXPECT_EQ(made, expected) << processes;
        EXPECT_FALSE(pids.contains(std::to_string(::getpid())) && processes > 1)
            << "with several processes the jobs are made in processes of their own";
    }
}

TEST_F(FolderTest, AJobWhoseProcessEndsIsAFailureInItsPlace)
{
    const std::vector<std::string> designs = {"a", "b", "crash", "c", "bad", "d", "e"};
    std::ostringstream errors;
    const auto make = [] { return std::make_unique<FileShell>(); };
    EXPECT_EQ(RunBatchInProcesses(Jobs(folder, designs), 2, make, errors, "the process ended"), 1);
    EXPECT_EQ(errors.str(), "tovrila: crash: the process ended\n"
                            "tovrila: bad: Это не файл рисунка купола.\n");
    for (const char *design : {"a", "b", "c", "d", "e"})
        EXPECT_TRUE(std::filesystem::exists(folder + design + ".pdf")) << design;
}

TEST(UsableProcessorsTest, CountsOnlyTheProcessorsThisProcessMayRunOn)
{
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(UsableProcessors(), CPU_COUNT(&all));
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(UsableProcessors(), 1);
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
}

} // namespace
