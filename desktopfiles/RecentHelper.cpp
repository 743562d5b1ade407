#include "desktopfiles/RecentHelper.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The room one argument takes where the system counts it: its bytes, its NUL and its pointer.
std::size_t Room(const std::string &argument)
{
    return argument.size() + 1 + sizeof(char *);
}

bool IsExecutableFile(const std::string &path)
{
    struct stat seen {
    };
    return stat(path.c_str(), &seen) == 0 && S_ISREG(seen.st_mode) && access(path.c_str(), X_OK) == 0;
}

void RunAtNormalPriority(pid_t pid)
{
    const sched_param normal{};
    sched_setscheduler(pid, SCHED_OTHER, &normal);
}

} // namespace

int RecentStatus(ListUpdate update)
{
    switch (update) {
    case ListUpdate::Noted:
        return kRecentNoted;
    case ListUpdate::Refused:
        return kRecentRefused;
    case ListUpdate::NotWritten:
        return kRecentNotWritten;
    }
    return kRecentNotWritten;
}

bool ReadRecentArguments(const std::vector<std::string_view> &arguments, std::string &list,
                         std::vector<RecentlyUsedEntry> &entries)
{
    if (arguments.size() < 3 || arguments.size() % 2 == 0 || !arguments[0].starts_with('/'))
        return false;
    std::vector<RecentlyUsedEntry> read;
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        const std::string_view time = arguments[i];
        std::int64_t msecs = 0;
        const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), msecs);
        if (time.empty() || error != std::errc() || end != time.data() + time.size() ||
            !arguments[i + 1].starts_with('/'))
            return false;
        read.push_back({std::string(arguments[i + 1]), msecs});
    }
    list = std::string(arguments[0]);
    entries = std::move(read);
    return true;
}

std::vector<std::vector<std::string>>
RecentRuns(const std::string &list, const std::vector<RecentlyUsedEntry> &entries, std::size_t room)
{
    std::vector<std::vector<std::string>> runs;
    // The helper's own name and the closing null pointer, besides the list.
    const std::size_t fixed = sizeof(kRecentHelperName) + 2 * sizeof(char *) + Room(list);
    std::size_t taken = 0;
    for (const RecentlyUsedEntry &entry : entries) {
        std::string time = std::to_string(entry.msecs);
        const std::size_t needs = Room(time) + Room(entry.path);
        if (runs.empty() || taken + needs > room) {
            runs.push_back({list});
            taken = fixed;
        }
        runs.back().push_back(std::move(time));
        runs.back().push_back(entry.path);
        taken += needs;
    }
    return runs;
}

std::string_view RecentHelpersWay()
{
    return TOVRILA_HELPERS_WAY;
}

std::string RecentHelperFor(const std::string &programFile)
{
    const std::string folder = programFile.substr(0, programFile.rfind('/') + 1);
    if (folder.empty())
        return {};
    if (std::string beside = folder + kRecentHelperName; IsExecutableFile(beside))
        return beside;
    if (std::string installed = folder + std::string(RecentHelpersWay()) + "/" + kRecentHelperName;
        IsExecutableFile(installed))
        return installed;
    return {};
}

std::string RecentHelperOfThisProgram()
{
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0 || std::size_t(length) >= self.size())
        return {};
    self.resize(std::size_t(length));
    return RecentHelperFor(self);
}

RecentHelper::RecentHelper(std::string path) : path(std::move(path))
{
}

RecentHelper::Result RecentHelper::Note(const std::string &list,
                                        const std::vector<RecentlyUsedEntry> &entries)
{
    Result result;
    std::size_t next = 0;
    for (const std::vector<std::string> &run : RecentRuns(list, entries)) {
        const std::size_t designs = (run.size() - 1) / 2;
        const int status = path.empty() ? -1 : Run(run);
        result.statuses.push_back(status);
        if (status == -1 || status == kRecentUsage)
            result.untaken.insert(result.untaken.end(), entries.begin() + std::ptrdiff_t(next),
                                  entries.begin() + std::ptrdiff_t(next + designs));
        next += designs;
    }
    return result;
}

void RecentHelper::Hasten()
{
    const std::lock_guard guard(lock);
    hastened = true;
    if (running > 0)
        RunAtNormalPriority(running);
}

int RecentHelper::Run(const std::vector<std::string> &arguments)
{
    std::vector<char *> line{const_cast<char *>(kRecentHelperName)};
    for (const std::string &argument : arguments)
        line.push_back(const_cast<char *>(argument.c_str()));
    line.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t none;
    sigset_t every;
    sigemptyset(&none);
    sigfillset(&every);
    sigdelset(&every, SIGKILL);
    sigdelset(&every, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &every);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // By its path alone: the program's own helper is never looked for on the search path.
    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, line.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return -1;
    {
        const std::lock_guard guard(lock);
        running = pid;
        if (hastened)
            RunAtNormalPriority(pid);
    }
    // Seen ended but not yet reaped, so its pid names no other process while Hasten may still use it.
    siginfo_t ended{};
    while (waitid(P_PID, id_t(pid), &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    {
        const std::lock_guard guard(lock);
        running = 0;
    }
    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (reaped != pid)
        return -2;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -2;
}
