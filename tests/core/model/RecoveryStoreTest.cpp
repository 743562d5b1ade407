#include "model/RecoveryStore.h"

#include "disk/DiskCalls.h"
#include "model/CanopyDesign.h"
#include "support/ClientSeeds.h"
#include "support/DeadPid.h"
#include "support/DesignScript.h"
#include "support/FolderFiles.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelLookup.h"
#include "support/ShippedPalette.h"
#include "support/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Folder = TemporaryFolder;

// The system calls as they are, counting the writes; with `full`, every write fails as on a full disk.
struct CountingDisk {
    int writes = 0;
    bool full = false;

    DiskCalls Calls()
    {
        DiskCalls calls;
        calls.write = [this](int fd, const void *data, std::size_t size) -> ssize_t {
            ++writes;
            if (full) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, data, size);
        };
        return calls;
    }
};

// A copy another run left, as that run wrote it, with its file's time set `age` seconds back.
std::string LeaveCopy(const Folder &folder, const ProcessIdentity &owner, const char *name, int age,
                      const std::string &designName = "Left")
{
    RecoveryCopy copy;
    copy.owner = owner;
    copy.unsaved = {true, false};
    copy.details.name = designName;
    copy.colours[0].assign(32, kWhite);
    copy.colours[1].assign(40, kWhite);
    const std::string path = folder / name;
    EXPECT_TRUE(WriteFile(path, EncodeRecoveryCopy(copy)));
    const timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
}

// The time the store stamps on every copy it writes: 2026-03-14 09:30 UTC.
constexpr std::int64_t kNow = 1773480600;
const CRecoveryStore::Clock kClock = [] { return kNow; };

class RecoveryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(design.SetPalettePicture(ShippedPalette())); }

    PaletteSnapshot palette;
    Folder folder;
    CountingDisk disk;
    const ProcessIdentity self = ThisProcess();
    CCanopyDesign design;
};

TEST_F(RecoveryStoreTest, TheCopyIsKeptWhileTheDesignHoldsUnsavedWorkAndThenRemoved)
{
    const std::string state = folder / "state/tovrila";
    CRecoveryStore store(state, self, 0xab12cd34, disk.Calls(), kClock);
    EXPECT_EQ(store.OwnPath(), state + "/recovery-" + std::to_string(self.pid) + "-ab12cd34");

    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Nothing);
    EXPECT_FALSE(fs::exists(state));
    EXPECT_EQ(disk.writes, 0);

    FillPanel(design, "RED", "1T");
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    // The folder is made private, as the user's state folders are.
    EXPECT_EQ(fs::status(state).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "state").permissions() & fs::perms::all, fs::perms::owner_all);
    const std::optional<RecoveryCopy> kept = DecodeRecoveryCopy(ReadFile(store.OwnPath()));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, CopyOfDesign(design, self, kNow));
    EXPECT_EQ(Entries(state), std::set<std::string>{fs::path(store.OwnPath()).filename()});

    // Nothing changed, nothing is written.
    const int writes = disk.writes;
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Unchanged);
    EXPECT_EQ(disk.writes, writes);

    FillPanel(design, "GOL", "2T");
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    EXPECT_EQ(DecodeRecoveryCopy(ReadFile(store.OwnPath())), CopyOfDesign(design, self, kNow));

    design.Saved(kSevenCell, folder / "seven.txt");
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Removed);
    EXPECT_TRUE(Entries(state).empty());
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Nothing);

    // Work again, then the run ends normally.
    FillPanel(design, "NBL", "3T");
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    store.Remove();
    EXPECT_TRUE(Entries(state).empty());
}

TEST_F(RecoveryStoreTest, AFailedWriteKeepsTheCopyWrittenBeforeAndTriesAgainNextTime)
{
    CRecoveryStore store(folder.path, self, 1, disk.Calls(), kClock);
    FillPanel(design, "RED", "1T");
    ASSERT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    const std::string before = ReadFile(store.OwnPath());

    FillPanel(design, "GOL", "2T");
    disk.full = true;
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Failed);
    EXPECT_EQ(ReadFile(store.OwnPath()), before);
    EXPECT_EQ(Entries(folder.path), std::set<std::string>{fs::path(store.OwnPath()).filename()});

    disk.full = false;
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    EXPECT_EQ(DecodeRecoveryCopy(ReadFile(store.OwnPath())), CopyOfDesign(design, self, kNow));
}

// Each call through which a copy is written, failing as a disk can: the copy written before stays as it
// was, and no temporary is left beside it.
class RecoveryWriteFaultTest : public RecoveryStoreTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(RecoveryWriteFaultTest, KeepsTheCopyWrittenBeforeAndLeavesNothingElse)
{
    const std::string call = GetParam();
    bool failing = false;
    DiskCalls calls;
    const DiskCalls real;
    const auto fails = [&](const char *name) {
        if (!failing || call != name)
            return false;
        errno = call == "sync" ? EIO : ENOSPC;
        return true;
    };
    calls.openat = [&](int dir, const char *name, int flags, mode_t mode) {
        return fails("openat") ? -1 : real.openat(dir, name, flags, mode);
    };
    calls.write = [&](int fd, const void *data, std::size_t size) -> ssize_t {
        return fails("write") ? -1 : real.write(fd, data, size);
    };
    calls.sync = [&](int fd) { return fails("sync") ? -1 : real.sync(fd); };
    calls.close = [&](int fd) {
        const int closed = real.close(fd);
        return fails("close") ? -1 : closed;
    };
    calls.renameat = [&](int dir, const char *from, const char *to) {
        return fails("renameat") ? -1 : real.renameat(dir, from, to);
    };
    CRecoveryStore store(folder.path, self, 1, calls, kClock);
    FillPanel(design, "RED", "1T");
    ASSERT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    const std::string before = ReadFile(store.OwnPath());

    FillPanel(design, "GOL", "2T");
    failing = true;
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Failed);
    EXPECT_EQ(ReadFile(store.OwnPath()), before);
    EXPECT_EQ(Entries(folder.path), std::set<std::string>{fs::path(store.OwnPath()).filename()});
    failing = false;
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    EXPECT_EQ(DecodeRecoveryCopy(ReadFile(store.OwnPath())), CopyOfDesign(design, self, kNow));
}

INSTANTIATE_TEST_SUITE_P(Calls, RecoveryWriteFaultTest,
                         ::testing::Values("openat", "write", "sync", "close", "renameat"));

TEST_F(RecoveryStoreTest, AFolderThatCannotBeMadeIsAFailedWrite)
{
    ASSERT_TRUE(WriteFile(folder / "file", "not a folder"));
    CRecoveryStore store(folder / "file/tovrila", self, 1, disk.Calls(), kClock);
    FillPanel(design, "RED", "1T");
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Failed);
    CRecoveryStore nowhere("", self, 1, disk.Calls(), kClock);
    EXPECT_EQ(nowhere.Keep(design), CRecoveryStore::Kept::Failed);
    EXPECT_TRUE(nowhere.StaleCopies().empty());
}

TEST_F(RecoveryStoreTest, OnlyWholeCopiesOfRunsThatAreGoneAreStaleNewestFirst)
{
    ProcessIdentity otherBoot = self;
    otherBoot.bootId = "00000000-0000-4000-8000-000000000000";
    ProcessIdentity restarted = self;
    restarted.startTime += 1;
    ProcessIdentity dead{DeadPid(), self.bootId, 0};

    const std::string old = LeaveCopy(folder, dead, "recovery-12-00000001", 300, "Old");
    const std::string rebooted = LeaveCopy(folder, otherBoot, "recovery-13-00000002", 100, "Rebooted");
    const std::string reused = LeaveCopy(folder, restarted, "recovery-14-00000003", 200, "Reused");
    // Another window of this user, still open.
    LeaveCopy(folder, self, "recovery-15-00000004", 50, "Open");
    // Named as a copy, but none; named otherwise; not a plain file.
    ASSERT_TRUE(WriteFile(folder / "recovery-16-00000005", "Tovrila recovery copy 1\nowner 16"));
    LeaveCopy(folder, dead, "recovery-17-0000000", 10);
    LeaveCopy(folder, dead, "notes", 10);
    ASSERT_EQ(::symlink(old.c_str(), (folder / "recovery-18-00000006").c_str()), 0);
    const std::set<std::string> before = Entries(folder.path);

    CRecoveryStore store(folder.path, self, 7, disk.Calls(), kClock);
    const std::vector<StaleRecovery> stale = store.StaleCopies();
    std::vector<std::string> found;
    for (const StaleRecovery &copy : stale)
        found.push_back(copy.path + " " + copy.copy.details.name);
    EXPECT_EQ(found, (std::vector<std::string>{rebooted + " Rebooted", reused + " Reused", old + " Old"}));
    // Listing them touches nothing.
    EXPECT_EQ(Entries(folder.path), before);

    store.Discard(reused);
    EXPECT_FALSE(fs::exists(reused));
    // Only copies of the store's folder are removed.
    store.Discard(folder / "notes");
    EXPECT_TRUE(fs::exists(folder / "notes"));
}

TEST_F(RecoveryStoreTest, ATakenCopyStaysUntilTheRunsOwnCopyIsWritten)
{
    const std::string left = LeaveCopy(folder, {DeadPid(), self.bootId, 0}, "recovery-12-00000001", 60);
    CRecoveryStore store(folder.path, self, 7, disk.Calls(), kClock);
    ASSERT_EQ(store.StaleCopies().size(), 1u);
    design.Recover(store.StaleCopies()[0].copy);
    store.Adopt(left);

    disk.full = true;
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Failed);
    EXPECT_TRUE(fs::exists(left));
    disk.full = false;
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(DecodeRecoveryCopy(ReadFile(store.OwnPath()))->details.name, "Left");

    // Taken and removed at a normal end before anything was written.
    const std::string second = LeaveCopy(folder, {DeadPid(), self.bootId, 0}, "recovery-13-00000002", 60);
    CRecoveryStore next(folder.path, self, 8, disk.Calls(), kClock);
    next.Adopt(second);
    next.Remove();
    EXPECT_FALSE(fs::exists(second));
}

fs::perms ModeOf(const std::string &path)
{
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

TEST_F(RecoveryStoreTest, CopiesAreMadePrivateInAPrivateFolder)
{
    // Whatever the user's umask lets new files be, and a folder that was there before, open to read.
    const mode_t umask = ::umask(0);
    const std::string state = folder / "tovrila";
    ASSERT_EQ(::mkdir(state.c_str(), 0755), 0);
    CRecoveryStore store(state, self, 1, disk.Calls(), kClock);
    FillPanel(design, "RED", "1T");
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    EXPECT_EQ(ModeOf(state), fs::perms::owner_all);
    EXPECT_EQ(ModeOf(store.OwnPath()), fs::perms::owner_read | fs::perms::owner_write);
    FillPanel(design, "GOL", "2T");
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    EXPECT_EQ(ModeOf(store.OwnPath()), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries(state), std::set<std::string>{fs::path(store.OwnPath()).filename()});
    EXPECT_EQ(store.Refusal(), FolderRefusal::None);
    ::umask(umask);
}

// A folder of the copies that is not one to use, made by `make` in the test's folder.
struct UnsafeFolder {
    const char *what;
    std::function<std::string(const Folder &)> make;
    FolderRefusal refusal;
};

void PrintTo(const UnsafeFolder &row, std::ostream *out)
{
    *out << row.what;
}

class UnsafeRecoveryFolderTest : public RecoveryStoreTest, public ::testing::WithParamInterface<UnsafeFolder>
{
};

TEST_P(UnsafeRecoveryFolderTest, GetsNoCopyAndOffersNone)
{
    const std::string state = GetParam().make(folder);
    ASSERT_FALSE(state.empty());
    const fs::perms mode = ModeOf(state);
    // What lies there already is not offered either: another user may have put it there.
    const ProcessIdentity dead{DeadPid(), self.bootId, 0};
    const std::string left = state + "/recovery-12-00000001";
    ASSERT_TRUE(WriteFile(left, EncodeRecoveryCopy({dead, 0, kSevenCell, {true, false}, {}, {}, {}})));
    const std::set<std::string> before = Entries(state);

    CRecoveryStore store(state, self, 1, disk.Calls(), kClock);
    EXPECT_TRUE(store.StaleCopies().empty());
    EXPECT_EQ(store.Refusal(), GetParam().refusal);
    FillPanel(design, "RED", "1T");
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Refused);
    EXPECT_EQ(store.Refusal(), GetParam().refusal);
    store.Discard(left);
    store.Remove();
    EXPECT_EQ(Entries(state), before);
    EXPECT_EQ(ModeOf(state), mode);
    EXPECT_EQ(disk.writes, 0);
}

std::string LinkedFolder(const Folder &folder)
{
    const std::string target = folder / "elsewhere";
    const std::string link = folder / "tovrila";
    return ::mkdir(target.c_str(), 0700) == 0 && ::symlink(target.c_str(), link.c_str()) == 0 ? link : "";
}

std::string FolderOfMode(const Folder &folder, mode_t mode)
{
    const std::string state = folder / "tovrila";
    return ::mkdir(state.c_str(), 0700) == 0 && ::chmod(state.c_str(), mode) == 0 ? state : "";
}

// Another user's folder: made and given away by root; otherwise one of the system's own.
std::string OthersFolder(const Folder &folder)
{
    if (::geteuid() != 0)
        return "/usr";
    const std::string state = FolderOfMode(folder, 0700);
    return !state.empty() && ::chown(state.c_str(), 65534, 65534) == 0 ? state : "";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnsafeRecoveryFolderTest,
    ::testing::Values(UnsafeFolder{"a link to a private folder", LinkedFolder, FolderRefusal::Link},
                      UnsafeFolder{"open to everyone", [](const Folder &f) { return FolderOfMode(f, 0777); },
                                   FolderRefusal::OpenToOthers},
                      UnsafeFolder{"writable by its group",
                                   [](const Folder &f) { return FolderOfMode(f, 0770); },
                                   FolderRefusal::OpenToOthers},
                      UnsafeFolder{"sticky and open to everyone",
                                   [](const Folder &f) { return FolderOfMode(f, 01777); },
                                   FolderRefusal::OpenToOthers},
                      UnsafeFolder{"another user's", OthersFolder, FolderRefusal::NotOwn}),
    [](const ::testing::TestParamInfo<UnsafeFolder> &info) { return "Case" + std::to_string(info.index); });

TEST_F(RecoveryStoreTest, ATemporaryLeftByABrokenWriteIsRemovedOnceNoWriterHoldsIt)
{
    const std::string broken = folder / ".recovery-12-00000001";
    const std::string held = folder / ".recovery-13-00000002";
    ASSERT_TRUE(WriteFile(broken, "Tovrila recovery copy 2\nowner"));
    ASSERT_TRUE(WriteFile(held, "Tovrila recovery copy 2\nowner"));
    // A look-alike that is no temporary of a copy, and a link named as one.
    ASSERT_TRUE(WriteFile(folder / ".recovery-14-0000003", "x"));
    ASSERT_EQ(::symlink((folder / "notes").c_str(), (folder / ".recovery-15-00000004").c_str()), 0);
    // A write of another run in progress holds its lock.
    const int writer = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    CRecoveryStore store(folder.path, self, 7, disk.Calls(), kClock);
    EXPECT_TRUE(store.StaleCopies().empty());
    EXPECT_EQ(Entries(folder.path), (std::set<std::string>{".recovery-13-00000002", ".recovery-14-0000003",
                                                           ".recovery-15-00000004"}));
    ::close(writer);
    store.StaleCopies();
    EXPECT_EQ(Entries(folder.path), (std::set<std::string>{".recovery-14-0000003", ".recovery-15-00000004"}));
}

TEST_F(RecoveryStoreTest, ACopyWhoseLockARunHoldsIsNotStaleWhateverItsPidTells)
{
    // A run whose pid this one cannot see (another pid namespace, another machine on a network home)
    // stands in as a run of a pid that is gone here.
    const ProcessIdentity unseen{DeadPid(), "00000000-0000-4000-8000-000000000000", 1};
    std::optional<CRecoveryStore> other(std::in_place, folder.path, unseen, 2, disk.Calls(), kClock);
    FillPanel(design, "RED", "1T");
    ASSERT_EQ(other->Keep(design), CRecoveryStore::Kept::Written);
    FillPanel(design, "GOL", "2T");
    ASSERT_EQ(other->Keep(design), CRecoveryStore::Kept::Written);

    CRecoveryStore store(folder.path, self, 7, disk.Calls(), kClock);
    EXPECT_TRUE(store.StaleCopies().empty());
    // A copy another program locks, by hand.
    const std::string left = LeaveCopy(folder, unseen, "recovery-12-00000001", 60);
    const int holder = ::open(left.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    EXPECT_TRUE(store.StaleCopies().empty());
    ::close(holder);
    ASSERT_EQ(store.StaleCopies().size(), 1u);

    // The other run is killed: its copy stays, its lock goes with it.
    const std::string path = other->OwnPath();
    other.reset();
    std::set<std::string> stale;
    for (const StaleRecovery &copy : store.StaleCopies())
        stale.insert(copy.path);
    EXPECT_EQ(stale, (std::set<std::string>{left, path}));
}

TEST_F(RecoveryStoreTest, CopiesAreOrderedByTheTimeTheyWereWritten)
{
    const ProcessIdentity dead{DeadPid(), self.bootId, 0};
    // The file's time says otherwise: a copy carried over from a backup, say.
    RecoveryCopy copy{dead, kNow - 60, kSevenCell, {true, false}, {"/d/later.txt", ""}, {}, {}};
    copy.colours[0].assign(32, kWhite);
    copy.colours[1].assign(40, kWhite);
    ASSERT_TRUE(WriteFile(folder / "recovery-12-00000001", EncodeRecoveryCopy(copy)));
    copy.written = kNow - 3600;
    copy.files[0] = "/d/earlier.txt";
    ASSERT_TRUE(WriteFile(folder / "recovery-13-00000002", EncodeRecoveryCopy(copy)));
    const timespec old[2] = {{kNow - 7200, 0}, {kNow - 7200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "recovery-12-00000001").c_str(), old, 0), 0);
    // A copy of the first version tells no time: its file's is taken.
    const std::string first = LeaveCopy(folder, dead, "recovery-14-00000003", 0);
    std::string bytes = ReadFile(first);
    bytes.replace(0, bytes.find("shown"),
                  "Tovrila recovery copy 1\nowner " + std::to_string(dead.pid) + " " +
                      (dead.bootId.empty() ? "-" : dead.bootId) + " 0\n");
    bytes.erase(bytes.find("file-7 0\n\nfile-9 0\n\n"), 20);
    ASSERT_TRUE(DecodeRecoveryCopy(bytes).has_value());
    ASSERT_TRUE(WriteFile(first, bytes));
    const timespec older[2] = {{kNow - 1800, 0}, {kNow - 1800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, first.c_str(), older, 0), 0);

    CRecoveryStore store(folder.path, self, 7, disk.Calls(), kClock);
    std::vector<std::string> found;
    for (const StaleRecovery &stale : store.StaleCopies())
        found.push_back(fs::path(stale.path).filename().string() + " " +
                        std::to_string(kNow - stale.written));
    EXPECT_EQ(found, (std::vector<std::string>{"recovery-12-00000001 60", "recovery-14-00000003 1800",
                                               "recovery-13-00000002 3600"}));
}

TEST_F(RecoveryStoreTest, TheCopyTellsWhenItWasWrittenAndAChangeOfTimeAloneWritesNothing)
{
    std::int64_t now = kNow;
    CRecoveryStore store(folder.path, self, 1, disk.Calls(), [&] { return now; });
    FillPanel(design, "RED", "1T");
    design.Saved(kSevenCell, "/designs/d1.txt");
    FillPanel(design, "GOL", "2T");
    ASSERT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    std::optional<RecoveryCopy> kept = DecodeRecoveryCopy(ReadFile(store.OwnPath()));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->written, kNow);
    EXPECT_EQ(kept->files[0], "/designs/d1.txt");
    now += 600;
    EXPECT_EQ(store.Keep(design), CRecoveryStore::Kept::Unchanged);
    FillPanel(design, "NBL", "3T");
    ASSERT_EQ(store.Keep(design), CRecoveryStore::Kept::Written);
    EXPECT_EQ(DecodeRecoveryCopy(ReadFile(store.OwnPath()))->written, kNow + 600);
}

TEST(RecoveryFolder, IsTheStateFolderOfTheUser)
{
    EXPECT_EQ(RecoveryFolder("/state", "/home/u"), "/state/tovrila");
    EXPECT_EQ(RecoveryFolder(nullptr, "/home/u"), "/home/u/.local/state/tovrila");
    EXPECT_EQ(RecoveryFolder("", "/home/u"), "/home/u/.local/state/tovrila");
    EXPECT_EQ(RecoveryFolder("state", "/home/u"), "/home/u/.local/state/tovrila");
    EXPECT_EQ(RecoveryFolder(nullptr, "home"), "");
    EXPECT_EQ(RecoveryFolder(nullptr, nullptr), "");
}

TEST(RecoveryFileName, NamesThePidAndIsKnownExactly)
{
    EXPECT_EQ(RecoveryFileName(4242, 0xab12), "recovery-4242-0000ab12");
    EXPECT_TRUE(IsRecoveryFileName("recovery-4242-0000ab12"));
    // The pids Linux hands out, as Save's temporaries take them.
    EXPECT_TRUE(IsRecoveryFileName("recovery-4194303-0000ab12"));
    EXPECT_EQ(RecoveryFileName(4194303, 0xab12), "recovery-4194303-0000ab12");
    for (const char *name :
         {"recovery-4242-0000AB12", "recovery-04242-0000ab12", "recovery--0000ab12", "recovery-4242-0000ab1",
          "recovery-4242-0000ab123", "recovery-42x2-0000ab12", "recovery-4242", ".tovrila-4242-0000ab12",
          "recovery-12345678901-0000ab12", "recovery-4194304-0000ab12", "recovery-2147483648-0000ab12",
          "recovery-0-0000ab12", "recovery-4242-0000ab12.txt"})
        EXPECT_FALSE(IsRecoveryFileName(name)) << name;
}

} // namespace
