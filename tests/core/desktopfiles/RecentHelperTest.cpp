#include "desktopfiles/RecentHelper.h"

#include "desktopfiles/RecentlyUsedXbel.h"
#include "disk/DesignDisk.h"
#include "support/EndsInTime.h"
#include "support/TemporaryFolder.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <glib.h>
#include <gtest/gtest.h>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::int64_t kNow = 1773480605250; // 2026-03-14T09:30:05.250Z

std::string Read(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return file ? bytes.str() : std::string("(none)");
}

// The paths of the list's entries as GLib reads them back from its URIs, in the list's order; empty when
// GLib does not load it.
std::vector<std::string> PathsInList(const std::string &bytes)
{
    std::vector<std::string> paths;
    GBookmarkFile *list = g_bookmark_file_new();
    if (g_bookmark_file_load_from_data(list, bytes.data(), bytes.size(), nullptr)) {
        gsize count = 0;
        char **uris = g_bookmark_file_get_uris(list, &count);
        for (gsize i = 0; i < count; ++i) {
            char *path = g_filename_from_uri(uris[i], nullptr, nullptr);
            paths.push_back(path ? path : "(no path)");
            g_free(path);
        }
        g_strfreev(uris);
    }
    g_bookmark_file_free(list);
    return paths;
}

// A shell script in `folder` standing in for the helper.
std::string Script(const TemporaryFolder &folder, const std::string &name, const std::string &body)
{
    const std::string path = folder.Write(name, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

} // namespace

TEST(RecentArgumentsTest, TakeTheListAndEachDesignsTimeAndPathByteForByte)
{
    std::string list;
    std::vector<RecentlyUsedEntry> entries;
    ASSERT_TRUE(ReadRecentArguments(
        {"/d/recently-used.xbel", "1773480605250", "/d/-rf \"a\" 'b'\nc\xff.txt", "-5", "/d/old.txt"}, list,
        entries));
    EXPECT_EQ(list, "/d/recently-used.xbel");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "/d/-rf \"a\" 'b'\nc\xff.txt");
    EXPECT_EQ(entries[0].msecs, kNow);
    EXPECT_EQ(entries[1].path, "/d/old.txt");
    EXPECT_EQ(entries[1].msecs, -5);
}

TEST(RecentArgumentsTest, RefuseAnythingElse)
{
    const std::vector<std::vector<std::string_view>> lines{
        {},
        {"/d/list"},
        {"/d/list", "1"},
        {"/d/list", "1", "/d/a.txt", "2"},
        {"list", "1", "/d/a.txt"},
        {"/d/list", "1", "a.txt"},
        {"/d/list", "", "/d/a.txt"},
        {"/d/list", "12x", "/d/a.txt"},
        {"/d/list", "+1", "/d/a.txt"},
        {"/d/list", "99999999999999999999", "/d/a.txt"},
        {"--help"},
    };
    for (const auto &line : lines) {
        std::string list = "kept";
        std::vector<RecentlyUsedEntry> entries{{"/kept", 1}};
        EXPECT_FALSE(ReadRecentArguments(line, list, entries)) << line.size() << " arguments";
        EXPECT_EQ(list, "kept");
        EXPECT_EQ(entries.size(), 1u);
    }
}

// A batch whose arguments would not fit one run is split, each run within the room, none lost or moved.
TEST(RecentRunsTest, SplitALongBatchInItsOrder)
{
    std::vector<RecentlyUsedEntry> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back(
            {"/home/user/" + std::string(600, char('a' + i % 26)) + std::to_string(i), kNow + i});
    const auto runs = RecentRuns("/home/user/.local/share/recently-used.xbel", entries);
    ASSERT_GT(runs.size(), 2u);
    std::size_t next = 0;
    for (const auto &run : runs) {
        std::size_t room = sizeof(kRecentHelperName) + 2 * sizeof(char *);
        for (const std::string &argument : run)
            room += argument.size() + 1 + sizeof(char *);
        EXPECT_LE(room, kMaxRecentArguments);
        ASSERT_EQ(run.size() % 2, 1u);
        EXPECT_EQ(run[0], "/home/user/.local/share/recently-used.xbel");
        for (std::size_t i = 1; i < run.size(); i += 2, ++next) {
            EXPECT_EQ(run[i], std::to_string(entries[next].msecs));
            EXPECT_EQ(run[i + 1], entries[next].path);
        }
    }
    EXPECT_EQ(next, entries.size());

    // A design too long for the room alone still has a run of its own.
    const auto alone = RecentRuns("/l", {{"/a", 1}, {"/" + std::string(200, 'x'), 2}, {"/b", 3}}, 100);
    ASSERT_EQ(alone.size(), 3u);
    EXPECT_EQ(alone[1], (std::vector<std::string>{"/l", "2", "/" + std::string(200, 'x')}));
    EXPECT_TRUE(RecentRuns("/l", {}).empty());
}

// The program finds the helper beside itself where both are built, else by the installed way.
TEST(RecentHelperForTest, FindsTheHelperBesideTheProgramElseWhereItIsInstalled)
{
    TemporaryFolder root;
    const std::string bin = root / "bin";
    const std::string helpers = bin + "/" + std::string(RecentHelpersWay());
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    ASSERT_TRUE(std::filesystem::create_directories(helpers));
    const std::string program = root.Write("bin/tovrila", "");
    EXPECT_EQ(RecentHelperFor(program), "");

    const std::string installed = helpers + "/tovrila-recent";
    std::ofstream(installed) << "";
    EXPECT_EQ(RecentHelperFor(program), "") << "a helper that is not executable is none";
    chmod(installed.c_str(), 0755);
    EXPECT_EQ(RecentHelperFor(program), installed);

    ASSERT_EQ(mkdir((bin + "/tovrila-recent").c_str(), 0755), 0);
    EXPECT_EQ(RecentHelperFor(program), installed) << "a folder of the helper's name is no helper";
    rmdir((bin + "/tovrila-recent").c_str());
    const std::string beside = root.Write("bin/tovrila-recent", "");
    chmod(beside.c_str(), 0755);
    EXPECT_EQ(RecentHelperFor(program), beside);
}

class RecentHelperTest : public ::testing::Test
{
protected:
    TemporaryFolder data;
    std::string list = data / "share/recently-used.xbel";
    RecentHelper helper{TOVRILA_RECENT_HELPER};
};

// The helper writes the list as the program would have written it itself, byte for byte, and GLib reads
// each name back as the same bytes, whatever they are.
TEST_F(RecentHelperTest, NotesTheDesignsAsTheProgramItselfWould)
{
    const std::vector<RecentlyUsedEntry> entries{
        {data / "wing.txt", kNow},
        {data / "-rf \"arc\" 'wing' $HOME `id` *.txt", kNow + 1},
        {data / "two\nlines\tand a tab.txt", kNow + 2},
        {data / "Купол \xff\xfe\x80 not UTF-8.txt", kNow - 86400000},
        {data / "wing.txt", kNow + 3},
    };
    const RecentHelper::Result result = helper.Note(list, entries);
    EXPECT_EQ(result.statuses, std::vector<int>{kRecentNoted});
    EXPECT_TRUE(result.untaken.empty());
    const std::string written = Read(list);
    EXPECT_EQ(PathsInList(written),
              (std::vector<std::string>{entries[0].path, entries[1].path, entries[2].path, entries[3].path}));

    const std::string alone = data / "alone/recently-used.xbel";
    DesignDisk disk;
    ASSERT_EQ(NoteRecentlyUsed(disk, alone, entries), ListUpdate::Noted);
    EXPECT_EQ(written, Read(alone));

    // Once more, to a list that is there now: every design renewed, none added.
    EXPECT_EQ(helper.Note(list, entries).statuses, std::vector<int>{kRecentNoted});
    EXPECT_EQ(PathsInList(Read(list)), PathsInList(written));
}

// Other programs' entries stay; a list that is no such list, or is anything but a file, is never written
// and the helper says so: its checks are the program's.
TEST_F(RecentHelperTest, SaysWhatItRefusedAndLeavesItAsItWas)
{
    ASSERT_EQ(helper.Note(list, {{data / "notes.txt", kNow}}).statuses, std::vector<int>{kRecentNoted});
    const std::string other = Read(list);
    EXPECT_EQ(helper.Note(list, {{data / "wing.txt", kNow}}).statuses, std::vector<int>{kRecentNoted});
    EXPECT_EQ(PathsInList(Read(list)), (std::vector<std::string>{data / "notes.txt", data / "wing.txt"}));

    const std::string broken = data.Write("share/broken.xbel", other.substr(0, other.size() / 2));
    EXPECT_EQ(helper.Note(broken, {{data / "wing.txt", kNow}}).statuses, std::vector<int>{kRecentRefused});
    EXPECT_EQ(Read(broken), other.substr(0, other.size() / 2));

    const std::string fifo = data / "share/fifo.xbel";
    const std::string folder = data / "share/folder.xbel";
    const std::string zero = data / "share/zero.xbel";
    const std::string dangling = data / "share/dangling.xbel";
    const std::string huge = data / "share/huge.xbel";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(symlink((data / "nowhere").c_str(), dangling.c_str()), 0);
    ASSERT_EQ(truncate(data.Write("share/huge.xbel", "").c_str(), 100 << 20), 0);
    for (const std::string &thing : {fifo, folder, zero, dangling, huge}) {
        std::vector<int> statuses;
        ASSERT_TRUE(EndsInTime(
            [&] {
                statuses = helper.Note(thing, {{data / "wing.txt", kNow}}).statuses;
            },
            std::chrono::seconds(10)))
            << thing;
        EXPECT_EQ(statuses, std::vector<int>{kRecentRefused}) << thing;
    }
    struct stat seen {
    };
    EXPECT_EQ(lstat(dangling.c_str(), &seen), 0);
    EXPECT_TRUE(S_ISLNK(seen.st_mode));
    EXPECT_EQ(stat((data / "nowhere").c_str(), &seen), -1);

    // A file in the place of the list's folder is a list refused; a list that cannot be written, as
    // where no file can be made (so even for root), is a list not written.
    const std::string blocked = data.Write("blocked", "a file") + "/share/recently-used.xbel";
    EXPECT_EQ(helper.Note(blocked, {{data / "wing.txt", kNow}}).statuses, std::vector<int>{kRecentRefused});
    EXPECT_EQ(helper.Note("/proc/recently-used.xbel", {{data / "wing.txt", kNow}}).statuses,
              std::vector<int>{kRecentNotWritten});
    EXPECT_EQ(helper.Note("/proc/tovrila/recently-used.xbel", {{data / "wing.txt", kNow}}).statuses,
              std::vector<int>{kRecentNotWritten});
}

TEST_F(RecentHelperTest, SplitsALongBatchIntoRunsAndNotesEveryDesign)
{
    std::vector<RecentlyUsedEntry> entries;
    std::vector<std::string> paths;
    for (int i = 0; i < 150; ++i) {
        entries.push_back({data / (std::to_string(i) + std::string(900, 'w') + ".txt"), kNow + i});
        paths.push_back(entries.back().path);
    }
    const RecentHelper::Result result = helper.Note(list, entries);
    ASSERT_GT(result.statuses.size(), 1u);
    EXPECT_EQ(result.statuses, std::vector<int>(result.statuses.size(), kRecentNoted));
    EXPECT_TRUE(result.untaken.empty());
    EXPECT_EQ(PathsInList(Read(list)), paths);
}

// The designs of a helper that is not there, cannot be started or takes no such arguments come back to
// the caller; those of a helper that ran and died do not, since it may have written the list.
TEST_F(RecentHelperTest, HandsBackWhatNoHelperTook)
{
    const std::vector<RecentlyUsedEntry> entries{{data / "a.txt", kNow}, {data / "b.txt", kNow + 1}};
    const auto paths = [](const std::vector<RecentlyUsedEntry> &of) {
        std::vector<std::string> p;
        for (const RecentlyUsedEntry &entry : of)
            p.push_back(entry.path);
        return p;
    };
    const std::vector<std::string> all{data / "a.txt", data / "b.txt"};

    RecentHelper none{""};
    EXPECT_EQ(paths(none.Note(list, entries).untaken), all);
    RecentHelper missing{data / "tovrila-recent"};
    RecentHelper::Result result = missing.Note(list, entries);
    EXPECT_EQ(result.statuses, std::vector<int>{-1});
    EXPECT_EQ(paths(result.untaken), all);
    RecentHelper notExecutable{data.Write("plain", "#!/bin/sh\nexit 0\n")};
    EXPECT_EQ(paths(notExecutable.Note(list, entries).untaken), all);

    RecentHelper stale{Script(data, "stale", "exit 64")};
    result = stale.Note(list, entries);
    EXPECT_EQ(result.statuses, std::vector<int>{kRecentUsage});
    EXPECT_EQ(paths(result.untaken), all);

    RecentHelper killed{Script(data, "killed", "kill -9 $$")};
    result = killed.Note(list, entries);
    EXPECT_EQ(result.statuses, std::vector<int>{128 + 9});
    EXPECT_TRUE(result.untaken.empty());
    EXPECT_EQ(Read(list), "(none)");
}

// The helper gets the arguments as words, an empty standard input and no descriptor of the program's
// but its output and error.
TEST_F(RecentHelperTest, StartsTheHelperWithItsArgumentsAloneAndNothingOfTheProgramsOpen)
{
    const int kept = ::open(data.Write("open", "x").c_str(), O_RDONLY); // not closed on exec
    ASSERT_GE(kept, 0);
    const std::string seen = data / "seen";
    RecentHelper recorder{Script(data, "recorder",
                                 "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >'" + seen +
                                     "'\nls /proc/self/fd >'" + seen + ".fd'\nwc -c <&0 >'" + seen + ".in'")};
    const std::string odd = data / "-n \"q\" 'q'\n\xff.txt";
    EXPECT_EQ(recorder.Note(list, {{odd, 42}}).statuses, std::vector<int>{0});
    ::close(kept);
    EXPECT_EQ(Read(seen), list + '\0' + "42" + '\0' + odd + '\0');
    // 0, 1, 2 and the descriptor ls reads the folder through.
    EXPECT_EQ(Read(seen + ".fd"), "0\n1\n2\n3\n");
    EXPECT_EQ(Read(seen + ".in"), "0\n");
}

// The helper runs at its thread's idle priority until the program waits for it; Hasten raises it.
TEST_F(RecentHelperTest, HastenRaisesTheRunningHelperToTheNormalPriority)
{
    for (const bool hasten : {false, true}) {
        const std::string go = data / ("go" + std::to_string(hasten));
        const std::string policy = data / ("policy" + std::to_string(hasten));
        const std::string started = data / ("started" + std::to_string(hasten));
        RecentHelper waiting{Script(data, "waiting" + std::to_string(hasten),
                                    ": >'" + started + "'\nwhile [ ! -e '" + go +
                                        "' ]; do sleep 0.01; done\ncut -d' ' -f41 /proc/$$/stat >'" + policy +
                                        "'")};
        std::thread thread([&] {
            const sched_param idle{};
            pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
            waiting.Note(list, {{data / "a.txt", kNow}});
        });
        for (int i = 0; i < 1000 && access(started.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (hasten)
            waiting.Hasten();
        data.Write("go" + std::to_string(hasten), "");
        thread.join();
        EXPECT_EQ(Read(policy), hasten ? "0\n" : std::to_string(SCHED_IDLE) + "\n");
    }
}
