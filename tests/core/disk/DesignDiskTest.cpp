#include "disk/DesignDisk.h"

#include "designfile/DesignFile.h"
#include "disk/FileErrorReason.h"
#include "disk/FileInputBuffer.h"
#include "disk/SaveTemporaries.h"
#include "engine/CanopySet.h"
#include "support/DeadPid.h"
#include "support/PanelLookup.h"
#include "support/TemporaryFolder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Folder = TemporaryFolder;

bool WriteFile(const std::string &path, const std::string &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return fd >= 0 && ::close(fd) == 0 && written;
}

std::string ReadFile(const std::string &path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char block[4096];
    for (ssize_t got; fd >= 0 && (got = ::read(fd, block, sizeof block)) > 0;)
        bytes.append(block, static_cast<std::size_t>(got));
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

std::set<std::string> Entries(const std::string &folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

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
// of it: after its temporary file is written, before it is synced. It goes on when Release() is called,
// or is killed.
class SaveInAnotherRun
{
public:
    SaveInAnotherRun(const std::string &path, const std::string &bytes)
    {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            DiskCalls calls;
            calls.sync = [&, first = true](int fd) mutable {
                if (first) {
                    first = false;
                    char c = 'r';
                    if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                        ::_exit(3);
                }
                return ::fsync(fd);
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

    int release = -1;
    bool ended = false;
};

TEST(SaveTemporaries, NameTheirProcessAndNothingElseIsTakenForOne)
{
    EXPECT_EQ(TemporaryName(4711, 0x00ab12cdu), ".tovrila-4711-00ab12cd");
    EXPECT_EQ(TemporaryOwner(TemporaryName(4711, 0x00ab12cdu)), 4711);
    EXPECT_EQ(TemporaryOwner(TemporaryName(2147483647, 0xffffffffu)), 2147483647);
    EXPECT_EQ(TemporaryName(2147483647, 0xffffffffu).size(), 28u);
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
    EXPECT_EQ(TemporariesOf(folder.path, other.pid).size(), 1u);
    EXPECT_EQ(ReadFile(target), Design(kNineCell, "THIS"));

    // The other run's save goes through as well: the last rename wins.
    EXPECT_EQ(other.Release(), 0);
    EXPECT_EQ(ReadFile(target), Design(kSevenCell, "OTHER"));
    EXPECT_EQ(Entries(folder.path), std::set<std::string>{"canopy.txt"});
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

enum class Fault { FullDisk, VanishingWrite, FailedSync, FailedClose, FailedRename, NoRightToCreate };

struct FaultCase {
    const char *what;
    Fault fault;
    FileErrorReason reason;
};

void PrintTo(const FaultCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesignDiskFaultTest : public testing::TestWithParam<FaultCase>
{
};

// Calls that fail as a disk fails them: only the call of the temporary file, so every other call (the
// old file's, the folder's) goes through.
DiskCalls FailingCalls(Fault fault)
{
    DiskCalls calls;
    const auto fail = [](int error) {
        errno = error;
        return -1;
    };
    switch (fault) {
    case Fault::FullDisk:
        calls.write = [fail](int, const void *, std::size_t) { return ssize_t(fail(ENOSPC)); };
        break;
    case Fault::VanishingWrite:
        calls.write = [](int, const void *, std::size_t size) { return ssize_t(size); };
        break;
    case Fault::FailedSync:
        calls.sync = [fail](int) { return fail(EIO); };
        break;
    case Fault::FailedClose:
        calls.close = [fail](int fd) {
            ::close(fd);
            return fail(EIO);
        };
        break;
    case Fault::FailedRename:
        calls.renameat = [fail](int, const char *, const char *) { return fail(EIO); };
        break;
    case Fault::NoRightToCreate:
        calls.openat = [fail](int, const char *, int, mode_t) { return fail(EACCES); };
        break;
    }
    return calls;
}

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
    testing::Values(FaultCase{"a full disk", Fault::FullDisk, FileErrorReason::NoSpace},
                    FaultCase{"writes that vanish", Fault::VanishingWrite, FileErrorReason::InputOutput},
                    FaultCase{"an error on the last sync", Fault::FailedSync, FileErrorReason::InputOutput},
                    FaultCase{"an error on the close", Fault::FailedClose, FileErrorReason::InputOutput},
                    FaultCase{"an error on the rename", Fault::FailedRename, FileErrorReason::InputOutput},
                    FaultCase{"no right to create", Fault::NoRightToCreate, FileErrorReason::NoAccess}));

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
    users.insert("canopy.txt");
    EXPECT_EQ(Entries(folder.path), users);

    ASSERT_TRUE(WriteFile(folder / TemporaryName(dead, 4u), "left later"));
    EXPECT_EQ(disk.Replace(folder / "canopy.txt", "second"), std::nullopt);
    EXPECT_TRUE(fs::exists(folder / TemporaryName(dead, 4u)));
    DesignDisk nextRun;
    EXPECT_EQ(nextRun.Replace(folder / "canopy.txt", "third"), std::nullopt);
    EXPECT_EQ(Entries(folder.path), users);
}

TEST(DesignDisk, ADraftLandsBesideTheLinkedFileUnderTheProgramsName)
{
    const Folder folder;
    ASSERT_EQ(::mkdir((folder / "forms").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((folder / "forms/form.pdf").c_str(), (folder / "form.pdf").c_str()), 0);
    DesignDisk disk;
    std::string draft;
    EXPECT_EQ(disk.CreateDraft(folder / "form.pdf", draft), std::nullopt);
    const fs::path made(draft);
    EXPECT_EQ(made.parent_path(), fs::path(folder / "forms"));
    EXPECT_EQ(TemporaryOwner(made.filename().string()), ::getpid());
    EXPECT_TRUE(fs::is_regular_file(made));
    EXPECT_EQ(fs::file_size(made), 0u);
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
