#include "disk/DesignDisk.h"
#include "disk/FileErrorReason.h"
#include "disk/SaveTemporaries.h"
#include "support/FolderFiles.h"
#include "support/TemporaryFolder.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::set<std::string> Temporaries(const std::string &folder)
{
    std::set<std::string> names;
    for (const std::string &name : Entries(folder))
        if (TemporaryOwner(name) != 0)
            names.insert(name);
    return names;
}

bool IsFolder(int fd)
{
    struct stat info {
    };
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

// Three outputs in one folder, each over an old file but the last.
struct Outputs {
    TemporaryFolder folder;
    std::vector<std::string> paths{folder / "a.pdf", folder / "a.png", folder / "b.pdf"};
    Outputs()
    {
        WriteFile(paths[0], "old a.pdf");
        WriteFile(paths[1], "old a.png");
    }
};

// The disk calls a batch makes, in their order: "syncfs", "sync FILE", "sync FOLDER", "rename NAME".
struct CallLog {
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();

    DiskCalls Recording(DiskCalls made = DiskCalls()) const
    {
        const auto log = calls;
        made.syncFileSystem = [log, inner = made.syncFileSystem](int fd) {
            log->push_back("syncfs");
            return inner(fd);
        };
        made.sync = [log, inner = made.sync](int fd) {
            log->push_back(IsFolder(fd) ? "sync FOLDER" : "sync FILE");
            return inner(fd);
        };
        made.renameat = [log, inner = made.renameat](int folder, const char *from, const char *to) {
            log->push_back(std::string("rename ") + to);
            return inner(folder, from, to);
        };
        return made;
    }
};

TEST(HeldReplaces, WaitUntilFinishedThenOneSyncOfTheDiskThenTheRenamesThenTheFolder)
{
    const Outputs outputs;
    const CallLog log;
    DesignDisk disk(log.Recording());
    disk.HoldReplaces();
    for (const std::string &path : outputs.paths)
        EXPECT_EQ(disk.Replace(path, "new " + fs::path(path).filename().string()), std::nullopt);
    EXPECT_EQ(disk.HeldReplaces(), 3u);
    // Nothing is in place yet: the old files are as they were, the new ones wait under temporary names.
    EXPECT_EQ(ReadFile(outputs.paths[0]), "old a.pdf");
    EXPECT_EQ(ReadFile(outputs.paths[1]), "old a.png");
    EXPECT_FALSE(fs::exists(outputs.paths[2]));
    EXPECT_EQ(Temporaries(outputs.folder.path).size(), 3u);
    EXPECT_TRUE(log.calls->empty());

    EXPECT_TRUE(disk.FinishHeldReplaces().empty());
    EXPECT_EQ(*log.calls, (std::vector<std::string>{"syncfs", "rename a.pdf", "rename a.png", "rename b.pdf",
                                                    "sync FOLDER"}));
    for (const std::string &path : outputs.paths)
        EXPECT_EQ(ReadFile(path), "new " + fs::path(path).filename().string());
    EXPECT_TRUE(Temporaries(outputs.folder.path).empty());
    EXPECT_EQ(disk.HeldReplaces(), 0u);
}

// A group taken out is put in place on another thread while the object holds new replaces apart from
// it; a group dropped unfinished keeps the old files and leaves no temporary.
TEST(HeldReplaces, AGroupTakenOutIsFinishedApartFromTheReplacesHeldAfterIt)
{
    const Outputs outputs;
    DesignDisk disk;
    disk.HoldReplaces();
    EXPECT_EQ(disk.Replace(outputs.paths[0], "new a.pdf"), std::nullopt);
    EXPECT_EQ(disk.Replace(outputs.paths[1], "new a.png"), std::nullopt);
    DesignDisk::HeldGroup group = disk.TakeHeldReplaces();
    EXPECT_EQ(group.Size(), 2u);
    EXPECT_EQ(disk.HeldReplaces(), 0u);
    std::vector<DesignDisk::HeldFailure> failures{{"not run", FileErrorReason::InputOutput}};
    std::thread apart([&] { failures = disk.FinishHeld(group); });
    EXPECT_EQ(disk.Replace(outputs.paths[2], "new b.pdf"), std::nullopt);
    apart.join();
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(ReadFile(outputs.paths[0]), "new a.pdf");
    EXPECT_EQ(ReadFile(outputs.paths[1]), "new a.png");
    EXPECT_FALSE(fs::exists(outputs.paths[2])) << "held after the group was taken, so not in its sync";
    EXPECT_EQ(disk.HeldReplaces(), 1u);
    {
        const DesignDisk::HeldGroup dropped = disk.TakeHeldReplaces();
        EXPECT_EQ(dropped.Size(), 1u);
    }
    EXPECT_FALSE(fs::exists(outputs.paths[2]));
    EXPECT_TRUE(Temporaries(outputs.folder.path).empty());
    EXPECT_TRUE(disk.FinishHeldReplaces().empty());
}

TEST(HeldReplaces, ALoneFileIsSyncedByItself)
{
    const Outputs outputs;
    const CallLog log;
    DesignDisk disk(log.Recording());
    disk.HoldReplaces();
    EXPECT_EQ(disk.Replace(outputs.paths[0], "new"), std::nullopt);
    EXPECT_TRUE(disk.FinishHeldReplaces().empty());
    EXPECT_EQ(*log.calls, (std::vector<std::string>{"sync FILE", "rename a.pdf", "sync FOLDER"}));
    EXPECT_EQ(ReadFile(outputs.paths[0]), "new");
}

// The disk's sync fails; the file whose own sync then fails keeps its old bytes, the others take theirs.
TEST(HeldReplaces, AFailedSyncOfTheDiskFindsTheFileThatFailed)
{
    const Outputs outputs;
    const CallLog log;
    DiskCalls calls;
    calls.syncFileSystem = [](int) {
        errno = EIO;
        return -1;
    };
    // The temporary of a.png, the one waiting file of 7 bytes, fails.
    calls.sync = [](int fd) {
        struct stat info {
        };
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 7) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    DesignDisk disk(log.Recording(calls));
    disk.HoldReplaces();
    EXPECT_EQ(disk.Replace(outputs.paths[0], "new a.pdf"), std::nullopt);
    EXPECT_EQ(disk.Replace(outputs.paths[1], "new png"), std::nullopt);
    EXPECT_EQ(disk.Replace(outputs.paths[2], "new b.pdf"), std::nullopt);
    const std::vector<DesignDisk::HeldFailure> failures = disk.FinishHeldReplaces();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, outputs.paths[1]);
    EXPECT_EQ(failures[0].reason, FileErrorReason::InputOutput);
    EXPECT_EQ(ReadFile(outputs.paths[0]), "new a.pdf");
    EXPECT_EQ(ReadFile(outputs.paths[1]), "old a.png");
    EXPECT_EQ(ReadFile(outputs.paths[2]), "new b.pdf");
    EXPECT_TRUE(Temporaries(outputs.folder.path).empty());
    EXPECT_EQ(*log.calls, (std::vector<std::string>{"syncfs", "sync FILE", "sync FILE", "sync FILE",
                                                    "rename a.pdf", "rename b.pdf", "sync FOLDER"}));
}

TEST(HeldReplaces, AFailedRenameOrFolderSyncIsTheFailureOfItsFiles)
{
    const Outputs outputs;
    DiskCalls calls;
    calls.renameat = [](int folder, const char *from, const char *to) {
        if (std::string(to) == "a.png") {
            errno = EIO;
            return -1;
        }
        return ::renameat(folder, from, folder, to);
    };
    DesignDisk disk(calls);
    disk.HoldReplaces();
    for (const std::string &path : outputs.paths)
        EXPECT_EQ(disk.Replace(path, "new"), std::nullopt);
    const std::vector<DesignDisk::HeldFailure> failures = disk.FinishHeldReplaces();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, outputs.paths[1]);
    EXPECT_EQ(ReadFile(outputs.paths[1]), "old a.png");
    EXPECT_TRUE(Temporaries(outputs.folder.path).empty());

    DiskCalls folderFails;
    folderFails.sync = [](int fd) {
        if (IsFolder(fd)) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    DesignDisk other(folderFails);
    other.HoldReplaces();
    EXPECT_EQ(other.Replace(outputs.paths[0], "newer"), std::nullopt);
    EXPECT_EQ(other.Replace(outputs.paths[2], "newer"), std::nullopt);
    EXPECT_EQ(other.FinishHeldReplaces().size(), 2u) << "a rename not known on the disk is no success";
}

TEST(HeldReplaces, ReplacesStillWaitingAtTheEndAreGivenUp)
{
    const Outputs outputs;
    {
        DesignDisk disk;
        disk.HoldReplaces();
        for (const std::string &path : outputs.paths)
            EXPECT_EQ(disk.Replace(path, "new"), std::nullopt);
    }
    EXPECT_EQ(ReadFile(outputs.paths[0]), "old a.pdf");
    EXPECT_EQ(ReadFile(outputs.paths[1]), "old a.png");
    EXPECT_EQ(Entries(outputs.folder.path), (std::set<std::string>{"a.pdf", "a.png"}));
}

// A run killed at each point of its finish: before it, after the sync of the disk, after each rename.
// Every output is then its old file or its whole new one, never a part; what the run left a later
// run's first save into the folder removes.
class KilledFinishTest : public testing::TestWithParam<int>
{
};

TEST_P(KilledFinishTest, EveryOutputIsOldOrWholeAndTheLeftoversAreSwept)
{
    const Outputs outputs;
    const int killedAt = GetParam(); // 0: before the finish; n: at the nth rename
    const std::string big(256 * 1024, 'n');
    const pid_t child = ::fork();
    if (child == 0) {
        DiskCalls calls;
        auto renames = std::make_shared<int>(0);
        calls.renameat = [renames, killedAt](int folder, const char *from, const char *to) {
            if (++*renames == killedAt)
                ::raise(SIGKILL);
            return ::renameat(folder, from, folder, to);
        };
        DesignDisk disk(calls);
        disk.HoldReplaces();
        for (const std::string &path : outputs.paths)
            if (disk.Replace(path, big))
                ::_exit(2);
        if (killedAt == 0)
            ::raise(SIGKILL);
        disk.FinishHeldReplaces();
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    const std::vector<std::string> old = {"old a.pdf", "old a.png", ""};
    for (std::size_t i = 0; i < outputs.paths.size(); ++i) {
        const std::string now = ReadFile(outputs.paths[i]);
        const bool renamed = killedAt > 0 && static_cast<int>(i) + 1 < killedAt;
        EXPECT_EQ(now, renamed ? big : old[i]) << outputs.paths[i];
    }
    const std::size_t left = Temporaries(outputs.folder.path).size();
    EXPECT_EQ(left, killedAt == 0 ? 3u : 3u - static_cast<std::size_t>(killedAt - 1));

    DesignDisk later;
    EXPECT_EQ(later.Replace(outputs.folder / "c.pdf", "later"), std::nullopt);
    later.FinishSweeps();
    EXPECT_TRUE(Temporaries(outputs.folder.path).empty());
}

INSTANTIATE_TEST_SUITE_P(Points, KilledFinishTest, testing::Values(0, 1, 2, 3));

} // namespace
