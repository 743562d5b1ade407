#include "disk/DesignDisk.h"

#include "designfile/DesignFile.h"
#include "disk/FileErrorReason.h"
#include "disk/FileInputBuffer.h"
#include "disk/ProcessIdentity.h"
#include "disk/SaveTemporaries.h"
#include "engine/CanopySet.h"
#include "support/DeadPid.h"
#include "support/FailingDiskCalls.h"
#include "support/FolderFiles.h"
#include "support/PanelLookup.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <istream>
#include <map>
#include <memory>
#include <sched.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Folder = TemporaryFolder;

// The temporary files of the program's own name in `folder` that process `pid` made.
std::vector<std::string> TemporariesOf(const std::string &folder, int pid)
{
    std::vector<std::string> names;
    for (const std::string &name : Entries(folder))
        if (TemporaryOwner(name) == pid)
            names.push_back(name);
    return names;
}

std::string Design(CanopyKind kind, const char *name)
{
    CCanopySet canopies;
    OrderDetails details;
    details.name = name;
    return EncodeDesignFile(kind, details, canopies);
}

// A second run of the program, in a child process, that saves `bytes` to `path` and stops in the middle
// of it: after its temporary file is written, synced and named, before it is renamed. It goes on when
// Release() is called, or is killed.
class SaveInAnotherRun
{
public:
    // With `namespacePid`, the run is a process of a pid namespace of its own, whose pid there is the
    // one given (when the system lets it choose): this process cannot see it by its pid.
    explicit SaveInAnotherRun(const std::string &path, const std::string &bytes, int namespacePid = 0)
    {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        pid = ::fork();
        if (pid == 0 && namespacePid > 0) {
            // This process stays outside; its first child is the namespace's first process, which
            // chooses the pid of the next one, the run.
            if (::unshare(CLONE_NEWPID) != 0)
                ::_exit(4);
            const pid_t first = ::fork();
            if (first == 0) {
                FILE *last = std::fopen("/proc/sys/kernel/ns_last_pid", "w");
                if (last) {
                    std::fprintf(last, "%d", namespacePid - 1);
                    std::fclose(last);
                }
                if (::fork() != 0)
                    ::_exit(WaitForChild());
            } else {
                ::_exit(first > 0 ? WaitForChild() : 5);
            }
        }
        if (pid == 0) {
            DiskCalls calls;
            calls.renameat = [&, first = true](int folder, const char *from, const char *to) mutable {
                if (first) {
                    first = false;
                    char c = 'r';
                    if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                        ::_exit(3);
                }
                return ::renameat(folder, from, folder, to);
            };
            DesignDisk disk(calls);
            ::_exit(disk.Replace(path, bytes) ? 1 : 0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        release = go[1];
        char c = 0;
        stopped = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~SaveInAnotherRun()
    {
        if (pid > 0 && !ended) {
            ::kill(pid, SIGKILL);
            Wait();
        }
        if (release >= 0)
            ::close(release);
    }
    // The exit status of the run once it has gone on to the end of its save: 0 when it saved.
    int Release()
    {
        char c = 'g';
        if (::write(release, &c, 1) != 1)
            return -1;
        return Wait();
    }
    void Kill()
    {
        ::kill(pid, SIGKILL);
        Wait();
    }

    pid_t pid = -1;
    bool stopped = false;

private:
    int Wait()
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static int WaitForChild()
    {
        int status = 0;
        while (::wait(&status) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 6;
    }

    int release = -1;
    bool ended = false;
};

TEST(SaveTemporaries, NameTheirProcessAndNothingElseIsTakenForOne)
{
    EXPECT_EQ(TemporaryName(4711, 0x00ab12cdu), ".tovrila-4711-00ab12cd");
    EXPECT_EQ(TemporaryOwner(TemporaryName(4711, 0x00ab12cdu)), 4711);
    EXPECT_EQ(TemporaryOwner(TemporaryName(4194303, 0xffffffffu)), 4194303);
    EXPECT_EQ(TemporaryName(4194303, 0xffffffffu).size(), 25u);
    for (const char *name :
         {".tovrila-", ".tovrila-4711", ".tovrila-4711-", ".tovrila-4711-00ab12c", ".tovrila-4711-00ab12cde",
          ".tovrila-4711-00AB12CD", ".tovrila-4711-00ab12cg", ".tovrila-0-00ab12cd",
          ".tovrila-04711-00ab12cd", ".tovrila--4711-00ab12cd", ".tovrila-+4711-00ab12cd",
          ".tovrila-2147483648-00ab12cd", ".tovrila-99999999999-00ab12cd", "tovrila-4711-00ab12cd",
          ".Tovrila-4711-00ab12cd", ".tovrila-4711-00ab12cd.txt", "x.tovrila-4711-00ab12cd",
          "design.txt.Ab12Cd", ""})
        EXPECT_EQ(TemporaryOwner(name), 0) << name;
}

// Files a user keeps beside canopy.txt, each a design or like one: older copies under names of every
// kind, some of the program's own prefix. A Save of canopy.txt must leave every one as it was.
TEST(DesignDisk, ASaveKeepsEveryFileAUserKeepsBesideTheDesign)
{
    const Folder folder;
    const std::string old = Design(kSevenCell, "OLD");
    const int dead = DeadPid();
    std::map<std::string, std::string> files;
    for (const char *suffix :
         {".backup", ".final1", ".v00001", ".ZZZZZZ", ".before", ".202603", ".bak123", ".Backup", ".OLDONE",
          ".copy01", ".sunday", ".000000", ".1", ".orig", "~", ".ABC123.txt"})
        files[std::string("canopy.txt") + suffix] = old;
    files["canopy.txt.size64"] = old + std::string(64 * 1024 - old.size(), '\n');
    files["canopy.txt.nine09"] = Design(kNineCell, "NINE");
    files["canopy"] = old;
    files[".canopy.txt.swp"] = old;
    files[".tovrila-notes"] = old;
    files[".tovrila-0-00ab12cd"] = old;
    files[".tovrila-0" + std::to_string(dead) + "-00ab12cd"] = old;
    files[".tovrila-" + std::to_string(dead) + "-00AB12CD"] = old;
    files[".tovrila-" + std::to_string(dead) + "-00ab12c"] = old;
    files[".tovrila-" + std::to_string(dead) + "-00ab12cd.txt"] = old;
    files["kept.txt"] = old;
    for (const auto &[name, bytes] : files)
        ASSERT_TRUE(WriteFile(folder / name, bytes)) << name;
    // A read-only one, and a second name of kept.txt.
    files["canopy.txt.rdonly"] = old;
    ASSERT_TRUE(WriteFile(folder / "canopy.txt.rdonly", old));
    ASSERT_EQ(::chmod((folder / "canopy.txt.rdonly").c_str(), 0444), 0);
    files["canopy.txt.hlink1"] = old;
    ASSERT_EQ(::link((folder / "kept.txt").c_str(), (folder / "canopy.txt.hlink1").c_str()), 0);
    ASSERT_EQ(files.size(), 29u);

    DesignDisk disk;
    EXPECT_EQ(disk.Replace(folder / "canopy.txt", Design(kSevenCell, "FIRST")), std::nullopt);
    EXPECT_EQ(disk.Replace(folder / "canopy.txt", Design(kNineCell, "SECOND")), std::nullopt);
    // A later run too, which looks at the folder afresh.
    DesignDisk later;
    EXPECT_EQ(later.Replace(folder / "canopy.txt", Design(kSevenCell, "THIRD")), std::nullopt);
    disk.FinishSweeps();
    later.FinishSweeps();

    std::set<std::string> expected{"canopy.txt"};
    for (const auto &[name, bytes] : files) {
        expected.insert(name);
        EXPECT_EQ(ReadFile(folder / name), bytes) << name;
    }
    EXPECT_EQ(Entries(folder.path), expected);
    EXPECT_EQ(ReadFile(folder / "canopy.txt"), Design(kSevenCell, "THIRD"));
    struct stat info {
    };
    ASSERT_EQ(::stat((folder / "canopy.txt.rdonly").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

TEST(DesignDisk, ASaveRemovesWhatAKilledSaveLeftAndNoLookAlike)
{
    const Folder folder;
    const std::string target = folder / "canopy.txt";
    ASSERT_TRUE(WriteFile(target, Design(kSevenCell, "OLD")));
    ASSERT_TRUE(WriteFile(folder / "canopy.txt.backup", Design(kSevenCell, "BACKUP")));
    SaveInAnotherRun killed(target, Design(kSevenCell, "KILLED"));
    ASSERT_TRUE(killed.stopped);
    killed.Kill();
    const std::vector<std::string> left = TemporariesOf(folder.path, killed.pid);
    ASSERT_EQ(left.size(), 1u);

    // Names of the program's own form whose process is gone, that are still no temporary of it.
    const std::string dead = std::to_string(killed.pid);
    ASSERT_EQ(::symlink("canopy.txt.backup", (folder / (".tovrila-" + dead + "-0000000a")).c_str()), 0);
    ASSERT_EQ(::mkdir((folder / (".tovrila-" + dead + "-0000000b")).c_str(), 0700), 0);
    ASSERT_TRUE(WriteFile(folder / "shared.txt", "two names"));
    ASSERT_EQ(::link((folder / "shared.txt").c_str(), (folder / (".tovrila-" + dead + "-0000000c")).c_str()),
              0);
    std::set<std::string> kept = Entries(folder.path);
    kept.erase(left[0]);
    if (::geteuid() == 0) {
        const std::string others = folder / (".tovrila-" + dead + "-0000000d");
        ASSERT_TRUE(WriteFile(others, "another user's"));
        ASSERT_EQ(::chown(others.c_str(), 4321, 4321), 0);
        kept.insert(".tovrila-" + dead + "-0000000d");
    }

    DesignDisk disk;
    EXPECT_EQ(disk.Replace(target, Design(kNineCell, "NEW")), std::nullopt);
    disk.FinishSweeps();
    EXPECT_EQ(Entries(folder.path), kept);
    EXPECT_EQ(ReadFile(target), Design(kNineCell, "NEW"));
    EXPECT_EQ(ReadFile(folder / "canopy.txt.backup"), Design(kSevenCell, "BACKUP"));
}

TEST(DesignDisk, TwoRunsSavingOneFileAtOnceKeepEachOthersTemporary)
{
    const Folder folder;
    const std::string target = folder / "canopy.txt";
    ASSERT_TRUE(WriteFile(target, Design(kSevenCell, "OLD")));
    SaveInAnotherRun other(target, Design(kSevenCell, "OTHER"));
    ASSERT_TRUE(other.stopped);
    ASSERT_EQ(TemporariesOf(folder.path, other.pid).size(), 1u);

    DesignDisk disk;
    EXPECT_EQ(disk.Replace(target, Design(kNineCell, "THIS")), std::nullopt);
    disk.FinishSweeps();
    EXPECT_EQ(TemporariesOf(folder.path, other.pid).size(), 1u);
    EXPECT_EQ(ReadFile(target), Design(kNineCell, "THIS"));

    // The other run's save goes through as well: the last rename wins.
    EXPECT_EQ(other.Release(), 0);
    EXPECT_EQ(ReadFile(target), Design(kSevenCell, "OTHER"));
    EXPECT_EQ(Entries(folder.path), std::set<std::string>{"canopy.txt"});
}

// A writer told to make no look leaves a dead run's temporary where it is, through every way of writing
// (a new file, a replace, a file of two names written in place, a draft); the default one removes it.
TEST(DesignDisk, AWriterThatMakesNoLookLeavesTheLeftoversTheDefaultRemoves)
{
    const Folder folder;
    const std::string leftover = TemporaryName(DeadPid(), 0x00ab12cdu);
    ASSERT_TRUE(WriteFile(folder / leftover, Design(kSevenCell, "LEFT")));
    ASSERT_TRUE(WriteFile(folder / "old.png", "old"));
    ASSERT_TRUE(WriteFile(folder / "linked.png", "linked"));
    ASSERT_EQ(::link((folder / "linked.png").c_str(), (folder / "second.png").c_str()), 0);
    {
        DesignDisk disk;
        disk.LookForLeftovers(false);
        EXPECT_EQ(disk.Replace(folder / "new.png", "new"), std::nullopt);
        EXPECT_EQ(disk.Replace(folder / "old.png", "replaced"), std::nullopt);
        EXPECT_EQ(disk.Replace(folder / "linked.png", "in place"), std::nullopt);
        DraftFile draft;
        EXPECT_EQ(disk.CreateDraft(folder / "form.pdf", draft), std::nullopt);
        disk.FinishSweeps();
    }
    EXPECT_EQ(Entries(folder.path),
              (std::set<std::string>{leftover, "linked.png", "new.png", "old.png", "second.png"}));
    EXPECT_EQ(ReadFile(folder / leftover), Design(kSevenCell, "LEFT"));
    EXPECT_EQ(ReadFile(folder / "old.png"), "replaced");
    EXPECT_EQ(ReadFile(folder / "second.png"), "in place");

    // Turned on again, and by default, a write looks.
    {
        DesignDisk disk;
        disk.LookForLeftovers(false);
        disk.LookForLeftovers(true);
        EXPECT_EQ(disk.Replace(folder / "new.png", "again"), std::nullopt);
        disk.FinishSweeps();
    }
    EXPECT_EQ(Entries(folder.path),
              (std::set<std::string>{"linked.png", "new.png", "old.png", "second.png"}));
    ASSERT_TRUE(WriteFile(folder / leftover, Design(kSevenCell, "LEFT")));
    DesignDisk plain;
    EXPECT_EQ(plain.Replace(folder / "old.png", "by default"), std::nullopt);
    plain.FinishSweeps();
    EXPECT_EQ(Entries(folder.path),
              (std::set<std::string>{"linked.png", "new.png", "old.png", "second.png"}));
}

TEST(DesignDisk, ASaveThroughALinkReplacesTheLinkedFileAndLooksOnlyInItsFolder)
{
    const Folder folder;
    ASSERT_EQ(::mkdir((folder / "links").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((folder / "designs").c_str(), 0755), 0);
    const std::string leftover = TemporaryName(DeadPid(), 0x1234abcdu);
    for (const char *sub : {"links", "designs"})
        ASSERT_TRUE(WriteFile(folder / (std::string(sub) + "/" + leftover), Design(kSevenCell, "LEFT")));
    ASSERT_TRUE(WriteFile(folder / "designs/real.txt", Design(kSevenCell, "OLD")));
    ASSERT_TRUE(WriteFile(folder / "links/link.txt.backup", Design(kSevenCell, "BACKUP")));
    ASSERT_EQ(::symlink("../designs/real.txt", (folder / "links/link.txt").c_str()), 0);
    // A link to a file that is not there yet: the save makes that file.
    ASSERT_EQ(::symlink((folder / "designs/new.txt").c_str(), (folder / "links/new.txt").c_str()), 0);

    DesignDisk disk;
    EXPECT_EQ(disk.Replace(folder / "links/link.txt", Design(kNineCell, "NEW")), std::nullopt);
    EXPECT_EQ(disk.Replace(folder / "links/new.txt", Design(kSevenCell, "MADE")), std::nullopt);
    disk.FinishSweeps();

    EXPECT_EQ(ReadFile(folder / "designs/real.txt"), Design(kNineCell, "NEW"));
    EXPECT_EQ(ReadFile(folder / "designs/new.txt"), Design(kSevenCell, "MADE"));
    EXPECT_TRUE(fs::is_symlink(folder / "links/link.txt"));
    EXPECT_EQ(fs::read_symlink(folder / "links/link.txt"), "../designs/real.txt");
    EXPECT_TRUE(fs::is_symlink(folder / "links/new.txt"));
    EXPECT_EQ(Entries(folder / "links"),
              (std::set<std::string>{leftover, "link.txt", "link.txt.backup", "new.txt"}));
    EXPECT_EQ(Entries(folder / "designs"), (std::set<std::string>{"new.txt", "real.txt"}));
}

TEST(DesignDisk, ANameOfTheLongestLengthSavesAgainAndAgain)
{
    const Folder folder;
    const long longest = ::pathconf(folder.path.c_str(), _PC_NAME_MAX);
    ASSERT_GE(longest, 255);
    const std::string name = std::string(251, 'd') + ".txt";
    DesignDisk disk;
    EXPECT_EQ(disk.Replace(folder / name, Design(kSevenCell, "FIRST")), std::nullopt);
    EXPECT_EQ(disk.Replace(folder / name, Design(kNineCell, "SECOND")), std::nullopt);
    EXPECT_EQ(disk.Replace(folder / name, Design(kSevenCell, "THIRD")), std::nullopt);
    EXPECT_EQ(ReadFile(folder / name), Design(kSevenCell, "THIRD"));
    EXPECT_EQ(Entries(folder.path), std::set<std::string>{name});
}

// A save of a run this one cannot see (another pid namespace, a sandbox, another machine sharing the
// folder) holds the lock of its temporary, and a look for leftovers leaves it: the pid in its name says
// nothing here. Once that run is gone the lock is free and the temporary is removed.
TEST(DesignDisk, ALockedTemporaryOfARunThisOneCannotSeeIsKept)
{
    const Folder folder;
    const std::string target = folder / "canopy.txt";
    ASSERT_TRUE(WriteFile(target, Design(kSevenCell, "OLD")));
    SaveInAnotherRun other(target, Design(kSevenCell, "OTHER"));
    ASSERT_TRUE(other.stopped);
    ASSERT_EQ(TemporariesOf(folder.path, other.pid).size(), 1u);

    DiskCalls unseen;
    unseen.processGone = [](int) { return true; };
    DesignDisk disk(unseen);
    EXPECT_EQ(disk.Replace(folder / "other.txt", Design(kNineCell, "THIS")), std::nullopt);
    disk.FinishSweeps();
    EXPECT_EQ(TemporariesOf(folder.path, other.pid).size(), 1u);
    EXPECT_EQ(other.Release(), 0);
    EXPECT_EQ(ReadFile(target), Design(kSevenCell, "OTHER"));

    // A run killed in the middle of its save leaves its lock free.
    SaveInAnotherRun killed(target, Design(kSevenCell, "KILLED"));
    ASSERT_TRUE(killed.stopped);
    killed.Kill();
    ASSERT_EQ(TemporariesOf(folder.path, killed.pid).size(), 1u);
    DesignDisk later(unseen);
    EXPECT_EQ(later.Replace(folder / "other.txt", Design(kNineCell, "LATER")), std::nullopt);
    later.FinishSweeps();
    EXPECT_EQ(Entries(folder.path), (std::set<std::string>{"canopy.txt", "other.txt"}));
}

// The same with a real second pid namespace: the other run's pid, chosen to be one no process of this
// namespace has, names no process here, and a look for leftovers that took the pid for proof would
// remove its temporary and fail its save.
TEST(DesignDisk, ASaveInAnotherPidNamespaceKeepsItsTemporary)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a pid namespace of its own needs root";
    int unseen = 0;
    for (int pid = 32000; pid > 20000 && unseen == 0; --pid)
        if (::kill(pid, 0) != 0 && errno == ESRCH && ::kill(pid - 1, 0) != 0 && errno == ESRCH)
            unseen = pid;
    ASSERT_NE(unseen, 0);
    const Folder folder;
    const std::string target = folder / "canopy.txt";
    ASSERT_TRUE(WriteFile(target, Design(kSevenCell, "OLD")));
    SaveInAnotherRun other(target, Design(kSevenCell, "OTHER"), unseen);
    if (!other.stopped)
        GTEST_SKIP() << "no pid namespace of its own here";
    if (TemporariesOf(folder.path, unseen).size() != 1u)
        GTEST_SKIP() << "the pid namespace cannot choose its pids here";
    ASSERT_TRUE(ProcessGone(unseen));

    DesignDisk disk;
    EXPECT_EQ(disk.Replace(folder / "other.txt", Design(kNineCell, "THIS")), std::nullopt);
    disk.FinishSweeps();
    EXPECT_EQ(TemporariesOf(folder.path, unseen).size(), 1u);
    EXPECT_EQ(other.Release(), 0);
    EXPECT_EQ(ReadFile(target), Design(kSevenCell, "OTHER"));
    EXPECT_EQ(Entries(folder.path), (std::set<std::string>{"canopy.txt", "other.txt"}));
}

// A file of two names is written in place: both names show the new bytes, the file keeps its inode,
// and no temporary is left.
TEST(DesignDisk, AHardLinkedFileIsWrittenInPlaceAndEveryNameKeepsEqualBytes)
{
    const Folder folder;
    const std::string target = folder / "canopy.txt";
    const std::string other = folder / "copy.txt";
    ASSERT_TRUE(WriteFile(target, Design(kNineCell, "A LONGER OLD NAME")));
    ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
    struct stat before {
    };
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    DesignDisk disk;
    for (const std::string &bytes :
         {Design(kSevenCell, "SHORT"), Design(kNineCell, std::string(200, 'N').c_str())}) {
        EXPECT_EQ(disk.Replace(target, bytes), std::nullopt);
        EXPECT_EQ(ReadFile(target), bytes);
        EXPECT_EQ(ReadFile(other), bytes);
    }
    EXPECT_EQ(disk.Replace(other, "through the other name"), std::nullopt);
    EXPECT_EQ(ReadFile(target), "through the other name");
    struct stat after {
    };
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    disk.FinishSweeps();
    EXPECT_EQ(Entries(folder.path), (std::set<std::string>{"canopy.txt", "copy.txt"}));
}

enum class InPlaceFault { WriteHalfWay, FailedSync, VanishingWrites, NoWayBack };

struct InPlaceCase {
    const char *what;
    InPlaceFault fault;
    FileErrorReason reason;
    bool oldKept; // the old bytes are back
};

void PrintTo(const InPlaceCase &c, std::ostream *out)
{
    *out << c.what;
}

class InPlaceFaultTest : public testing::TestWithParam<InPlaceCase>
{
};

// A write in place that fails half way fails the save with the reason of the call that failed, and the
// old bytes, read before, are written back: both names hold them again. Only when the disk fails that
// too is the file left as the disk made it, and the save still says it failed.
TEST_P(InPlaceFaultTest, AFailureHalfWayIsReportedAndTheOldBytesWrittenBack)
{
    const Folder folder;
    const std::string target = folder / "canopy.txt";
    const std::string old = Design(kSevenCell, "OLD");
    ASSERT_TRUE(WriteFile(target, old));
    ASSERT_EQ(::link(target.c_str(), (folder / "copy.txt").c_str()), 0);

    DiskCalls calls;
    auto writes = std::make_shared<int>(0);
    auto syncs = std::make_shared<int>(0);
    const InPlaceFault fault = GetParam().fault;
    calls.write = [writes, fault](int fd, const void *data, std::size_t size) -> ssize_t {
        ++*writes;
        if (fault == InPlaceFault::VanishingWrites)
            return ssize_t(size);
        if ((fault == InPlaceFault::WriteHalfWay && *writes == 2) ||
            (fault == InPlaceFault::NoWayBack && *writes >= 2)) {
            errno = fault == InPlaceFault::WriteHalfWay ? ENOSPC : EIO;
            return -1;
        }
        // The first write takes a part only, so the failure comes with new bytes on the disk.
        return ::write(fd, data, *writes == 1 ? std::min<std::size_t>(size, 100) : size);
    };
    calls.sync = [syncs, fault](int fd) {
        if (fault == InPlaceFault::FailedSync && ++*syncs == 1) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    DesignDisk disk(calls);
    EXPECT_EQ(disk.Replace(target, Design(kNineCell, "NEW")), GetParam().reason);
    if (GetParam().oldKept)
        EXPECT_EQ(ReadFile(target), old);
    else
        EXPECT_NE(ReadFile(target), Design(kNineCell, "NEW"));
    EXPECT_EQ(ReadFile(folder / "copy.txt"), ReadFile(target));
    disk.FinishSweeps();
    EXPECT_EQ(Entries(folder.path), (std::set<std::string>{"canopy.txt", "copy.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InPlaceFaultTest,
    testing::Values(
        InPlaceCase{"a full disk half way", InPlaceFault::WriteHalfWay, FileErrorReason::NoSpace, true},
        InPlaceCase{"an error on the sync", InPlaceFault::FailedSync, FileErrorReason::InputOutput, true},
        InPlaceCase{"writes that vanish", InPlaceFault::VanishingWrites, FileErrorReason::InputOutput, true},
        InPlaceCase{"a disk that fails the way back too", InPlaceFault::NoWayBack,
                    FileErrorReason::InputOutput, false}));

// A file system with no room for the new bytes beyond the old ones fails the write in place before a
// byte changes.
TEST(DesignDisk, AHardLinkedFileOnAFullDiskKeepsItsBytes)
{
    const Folder folder;
    const std::string disk = folder / "disk";
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small file system can be mounted only by root";
    const std::string target = disk + "/canopy.txt";
    const std::string old = Design(kSevenCell, "OLD");
    EXPECT_TRUE(WriteFile(target, old));
    EXPECT_EQ(::link(target.c_str(), (disk + "/copy.txt").c_str()), 0);
    {
        const int filler = ::open((disk + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const std::string block(512, 'f');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ::close(filler);
    }
    DesignDisk designs;
    EXPECT_EQ(designs.Replace(target, old + std::string(32 * 1024, '\n')), FileErrorReason::NoSpace);
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(ReadFile(disk + "/copy.txt"), old);
    designs.FinishSweeps();
    ::umount2(disk.c_str(), MNT_DETACH);
}

// Another user's file that this user may write is written in place, as a new file of this user could
// not take its owner: it stays that user's. Run as nobody when this runs as root.
TEST(DesignDisk, AnotherUsersFileThisUserMayWriteKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file is made only by root";
    const Folder folder;
    ASSERT_EQ(::chmod(folder.path.c_str(), 0777), 0);
    const std::string target = folder / "shared.txt";
    ASSERT_TRUE(WriteFile(target, Design(kSevenCell, "OLD")));
    ASSERT_EQ(::chown(target.c_str(), 4321, 4321), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        DesignDisk disk;
        ::_exit(disk.Replace(target, Design(kNineCell, "NEW")) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(target), Design(kNineCell, "NEW"));
    struct stat info {
    };
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
    EXPECT_EQ(Entries(folder.path), std::set<std::string>{"shared.txt"});
}

struct FaultCase {
    const char *what;
    DiskFault fault;
    FileErrorReason reason;
};

void PrintTo(const FaultCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesignDiskFaultTest : public testing::TestWithParam<FaultCase>
{
};

TEST_P(DesignDiskFaultTest, AFailedCallIsAFailedSaveAndTheOldFileStays)
{
    const Folder folder;
    const std::string target = folder / "canopy.txt";
    const std::string old = Design(kSevenCell, "OLD");
    ASSERT_TRUE(WriteFile(target, old));
    ASSERT_TRUE(WriteFile(folder / "canopy.txt.backup", "notes"));
    const std::set<std::string> before = Entries(folder.path);

    DesignDisk disk(FailingCalls(GetParam().fault));
    EXPECT_EQ(disk.Replace(target, Design(kNineCell, "NEW")), GetParam().reason);
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(Entries(folder.path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DesignDiskFaultTest,
    testing::Values(
        FaultCase{"a full disk", DiskFault::FullDisk, FileErrorReason::NoSpace},
        FaultCase{"writes that vanish", DiskFault::VanishingWrite, FileErrorReason::InputOutput},
        FaultCase{"an error on the last sync", DiskFault::FailedSync, FileErrorReason::InputOutput},
        FaultCase{"an error on the close", DiskFault::FailedClose, FileErrorReason::InputOutput},
        FaultCase{"an error on the rename", DiskFault::FailedRename, FileErrorReason::InputOutput},
        FaultCase{"no right to create", DiskFault::NoRightToCreate, FileErrorReason::NoAccess}));

TEST(DesignDisk, AFailedSyncOfTheFolderIsReported)
{
    const Folder folder;
    DiskCalls calls;
    calls.sync = [](int fd) {
        struct stat info {
        };
        if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    DesignDisk disk(calls);
    EXPECT_EQ(disk.Replace(folder / "canopy.txt", Design(kSevenCell, "NEW")), FileErrorReason::InputOutput);
}

TEST(DesignDisk, ReplacesOnlyARegularFile)
{
    const Folder folder;
    ASSERT_EQ(::mkdir((folder / "folder.txt").c_str(), 0755), 0);
    DesignDisk disk;
    EXPECT_EQ(disk.Replace(folder / "folder.txt", "x"), FileErrorReason::IsFolder);
    EXPECT_EQ(disk.Replace("/dev/null", "x"), FileErrorReason::NotRegularFile);
    EXPECT_EQ(disk.Replace(folder / "missing/canopy.txt", "x"), FileErrorReason::NoSuchFile);
    EXPECT_EQ(disk.Replace(folder.path + "/", "x"), FileErrorReason::IsFolder);
    EXPECT_EQ(Entries(folder.path), std::set<std::string>{"folder.txt"});
}

TEST(DesignDisk, TheNewFileKeepsTheOldOnesModeGroupOwnerAndAttributes)
{
    const Folder folder;
    const std::string target = folder / "canopy.txt";
    ASSERT_TRUE(WriteFile(target, Design(kSevenCell, "OLD")));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const bool attributes = ::setxattr(target.c_str(), "user.tovrila.maker", "Velmora", 7, 0) == 0;
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    }

    DesignDisk disk;
    EXPECT_EQ(disk.Replace(target, Design(kNineCell, "NEW")), std::nullopt);
    struct stat info {
    };
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4322u);
    }
    if (attributes) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(target.c_str(), "user.tovrila.maker", value, sizeof value), 7);
        EXPECT_STREQ(value, "Velmora");
    }

    // A new file gets the mode any new file of this user gets.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(disk.Replace(folder / "fresh.txt", "x"), std::nullopt);
    ASSERT_EQ(::stat((folder / "fresh.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}

// A file the user could not write itself is not replaced, though its folder would take a new file of its
// name: its mode, its owner or its access list keeps the user out, as it would keep out a write in place.
// Run as the user nobody in a child process when this runs as root, whom no mode keeps out; the folder
// is nobody's.
TEST(DesignDisk, AFileTheUserCouldNotWriteIsNotReplaced)
{
    const Folder folder;
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    ASSERT_EQ(::chmod(folder.path.c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.path.c_str(), user, group), 0);
    struct Row {
        const char *name;
        mode_t mode;
        uid_t owner;
        const char *acl; // for setfacl -m
    };
    std::vector<Row> rows{{"read-only.txt", 0444, user, nullptr}};
    if (root) {
        rows.push_back({"others.txt", 0644, 4321, nullptr});
        rows.push_back({"listed.txt", 0666, 0, "user:nobody:r--"});
    }
    const std::string old = Design(kSevenCell, "KEPT");
    for (const Row &row : rows) {
        const std::string path = folder / row.name;
        ASSERT_TRUE(WriteFile(path, old));
        ASSERT_EQ(::chown(path.c_str(), row.owner, group), 0);
        ASSERT_EQ(::chmod(path.c_str(), row.mode), 0);
        if (row.acl && std::system(("setfacl -m " + std::string(row.acl) + " " + path).c_str()) != 0)
            GTEST_SKIP() << "setfacl cannot set an access list here";
    }
    const std::set<std::string> before = Entries(folder.path);
    for (const Row &row : rows) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (root && (::setgid(group) != 0 || ::setuid(user) != 0))
                ::_exit(100);
            DesignDisk disk;
            const FileError error = disk.Replace(folder / row.name, Design(kNineCell, "NEW"));
            ::_exit(error ? static_cast<int>(*error) : 101);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << row.name;
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(FileErrorReason::NoAccess)) << row.name;
        EXPECT_EQ(ReadFile(folder / row.name), old) << row.name;
        struct stat info {
        };
        ASSERT_EQ(::stat((folder / row.name).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, row.owner) << row.name;
    }
    EXPECT_EQ(Entries(folder.path), before);

    // The same through the check a test can stand in for, whoever runs it.
    DiskCalls calls;
    calls.mayWrite = [](int, const char *) {
        errno = EACCES;
        return -1;
    };
    DesignDisk disk(calls);
    EXPECT_EQ(disk.Replace(folder / "read-only.txt", Design(kNineCell, "NEW")), FileErrorReason::NoAccess);
    EXPECT_EQ(ReadFile(folder / "read-only.txt"), old);
    // A file yet to be made is no file to be kept out of.
    EXPECT_EQ(disk.Replace(folder / "new.txt", Design(kNineCell, "NEW")), std::nullopt);
}

// Save's look for leftovers reads a folder once in a run, whatever its size: the leftovers among ten
// thousand files are gone after the first save and no other file is touched; one made after that is
// left to the next run.
TEST(DesignDisk, LeftoversAreLookedForOnceInAFolderAmongManyFiles)
{
    const Folder folder;
    std::set<std::string> users;
    for (int i = 0; i < 10000; ++i) {
        const std::string name = "design-" + std::to_string(i) + ".txt";
        ASSERT_TRUE(WriteFile(folder / name, ""));
        users.insert(name);
    }
    const int dead = DeadPid();
    for (std::uint32_t n : {1u, 2u, 3u})
        ASSERT_TRUE(WriteFile(folder / TemporaryName(dead, n), "left"));

    DesignDisk disk;
    EXPECT_EQ(disk.Replace(folder / "canopy.txt", "first"), std::nullopt);
    disk.FinishSweeps();
    users.insert("canopy.txt");
    EXPECT_EQ(Entries(folder.path), users);

    ASSERT_TRUE(WriteFile(folder / TemporaryName(dead, 4u), "left later"));
    EXPECT_EQ(disk.Replace(folder / "canopy.txt", "second"), std::nullopt);
    disk.FinishSweeps();
    EXPECT_TRUE(fs::exists(folder / TemporaryName(dead, 4u)));
    DesignDisk nextRun;
    EXPECT_EQ(nextRun.Replace(folder / "canopy.txt", "third"), std::nullopt);
    nextRun.FinishSweeps();
    EXPECT_EQ(Entries(folder.path), users);
}

TEST(DesignDisk, ADraftLandsBesideTheLinkedFileUnderTheProgramsName)
{
    const Folder folder;
    ASSERT_EQ(::mkdir((folder / "forms").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((folder / "forms/form.pdf").c_str(), (folder / "form.pdf").c_str()), 0);
    DesignDisk disk;
    fs::path made;
    {
        DraftFile draft;
        EXPECT_EQ(disk.CreateDraft(folder / "form.pdf", draft), std::nullopt);
        made = draft.Path();
        EXPECT_EQ(made.parent_path(), fs::path(folder / "forms"));
        EXPECT_EQ(TemporaryOwner(made.filename().string()), ::getpid());
        EXPECT_TRUE(fs::is_regular_file(made));
        EXPECT_EQ(fs::file_size(made), 0u);
        // Locked while the printer writes it, so no other run's look for leftovers takes it.
        const int other = ::open(made.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
    }
    EXPECT_FALSE(fs::exists(made));
}

// Open's limit: what a design file could be is read whole; a file larger than the limit is refused
// before a byte is read, and one that grows while it is read is refused at the limit.
class OpenLimitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetColourNamed(*canopies.View(kSevenCell), "1T", Fabric("RED"));
        details.name = "SHOWN";
    }
    void ExpectNothingChanged()
    {
        EXPECT_EQ(ColourNamed(*canopies.View(kSevenCell), "1T"), Fabric("RED"));
        EXPECT_EQ(details.name, "SHOWN");
        EXPECT_EQ(kind, -1);
    }

    const Folder folder;
    CCanopySet canopies;
    OrderDetails details;
    CanopyKind kind = -1;
};

TEST_F(OpenLimitTest, AFileLargerThanTheLimitIsRefused)
{
    const std::string path = folder / "large.txt";
    ASSERT_TRUE(WriteFile(path, Design(kSevenCell, "LARGE")));
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxDesignFileSize) + 1024 * 1024), 0);
    DiskCalls calls;
    int reads = 0;
    calls.read = [&reads](int fd, void *data, std::size_t size) {
        ++reads;
        return ::read(fd, data, size);
    };
    DesignDisk disk(calls);
    EXPECT_EQ(disk.Open(path, details, canopies, kind), FileErrorReason::TooLargeDesign);
    EXPECT_EQ(reads, 0);
    ExpectNothingChanged();
}

TEST_F(OpenLimitTest, AFileThatGrowsWhileItIsReadIsRefusedAtTheLimit)
{
    // A writer appends a block of empty lines before every read Open makes: the file grows as fast as it
    // is read, up to four times the limit, where a reader without one would take it whole.
    const std::string path = folder / "growing.txt";
    ASSERT_TRUE(WriteFile(path, Design(kNineCell, "GROWING")));
    const int writer = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string block(64 * 1024, '\n');
    DiskCalls calls;
    std::uintmax_t read = 0;
    calls.read = [&](int fd, void *data, std::size_t size) {
        if (read < 4 * kMaxDesignFileSize &&
            ::write(writer, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
            return ssize_t(-1);
        const ssize_t got = ::read(fd, data, size);
        read += got > 0 ? static_cast<std::uintmax_t>(got) : 0;
        return got;
    };
    DesignDisk disk(calls);
    EXPECT_EQ(disk.Open(path, details, canopies, kind), FileErrorReason::TooLargeDesign);
    ::close(writer);
    EXPECT_GT(read, kMaxDesignFileSize);
    EXPECT_LE(read, kMaxDesignFileSize + 64 * 1024);
    ExpectNothingChanged();
}

TEST(FileInputBuffer, TakesAFileOfTheLimitWholeAndEndsOneByteBeyond)
{
    const Folder folder;
    const std::string bytes = Design(kSevenCell, "EXACT");
    const std::string path = folder / "exact.txt";
    ASSERT_TRUE(WriteFile(path, bytes));
    for (const std::uintmax_t limit : {std::uintmax_t(bytes.size()), std::uintmax_t(bytes.size() - 1)}) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        FileInputBuffer source(fd, limit);
        std::istream in(&source);
        const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ::close(fd);
        const bool whole = limit == bytes.size();
        EXPECT_EQ(source.overLimit(), !whole) << limit;
        EXPECT_EQ(got, whole ? bytes : std::string()) << limit;
        EXPECT_EQ(source.error(), 0);
    }
}

} // namespace
