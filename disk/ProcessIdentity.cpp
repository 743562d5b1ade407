#include "disk/ProcessIdentity.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fstream>
#include <unistd.h>

namespace {

std::string FirstLineOf(const std::string &path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string BootId()
{
    return FirstLineOf("/proc/sys/kernel/random/boot_id");
}

std::uint64_t StartTimeOf(int pid)
{
    return StartTimeInStat(FirstLineOf("/proc/" + std::to_string(pid) + "/stat"));
}

} // namespace

ProcessIdentity ThisProcess()
{
    const int pid = static_cast<int>(::getpid());
    return {pid, BootId(), StartTimeOf(pid)};
}

bool StillRunning(const ProcessIdentity &process)
{
    if (process.pid <= 0)
        return false;
    if (const std::string boot = BootId(); !process.bootId.empty() && !boot.empty() && boot != process.bootId)
        return false;
    if (ProcessGone(process.pid))
        return false;
    if (process.startTime == 0)
        return true;
    const std::uint64_t started = StartTimeOf(process.pid);
    return started == 0 || started == process.startTime;
}

bool ProcessGone(int pid)
{
    if (::kill(pid, 0) == -1 && errno == ESRCH)
        return true;
    const char state = StateInStat(FirstLineOf("/proc/" + std::to_string(pid) + "/stat"));
    return state == 'Z' || state == 'X';
}

char StateInStat(std::string_view stat)
{
    const std::size_t name = stat.rfind(')');
    if (name == std::string_view::npos || name + 2 >= stat.size() || stat[name + 1] != ' ')
        return 0;
    return stat[name + 2];
}

std::uint64_t StartTimeInStat(std::string_view stat)
{
    const std::size_t name = stat.rfind(')');
    if (name == std::string_view::npos)
        return 0;
    // After the name come the fields from the third on; the start time is the 20th of them.
    std::string_view rest = stat.substr(name + 1);
    for (int field = 3; field <= 22; ++field) {
        const std::size_t begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos)
            return 0;
        rest.remove_prefix(begin);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (field == 22) {
            std::uint64_t ticks = 0;
            const auto [at, error] = std::from_chars(rest.data(), rest.data() + end, ticks);
            return error == std::errc() && at == rest.data() + end ? ticks : 0;
        }
        rest.remove_prefix(end);
    }
    return 0;
}
