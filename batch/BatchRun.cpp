#include "batch/BatchRun.h"

#include "batch/BatchShell.h"
#include "batch/QuotedFileName.h"
#include "designfile/DesignFile.h"
#include "disk/OutputGuard.h"
#include "disk/SaveTarget.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

// A file as the system knows it: its device and inode when it exists, else the place a file written to
// it would land. A path whose folder cannot be found stands for itself.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string place; // of a file that does not exist

    bool operator<(const FileIdentity &other) const
    {
        return std::tie(exists, device, inode, place) <
               std::tie(other.exists, other.device, other.inode, other.place);
    }
};

FileIdentity IdentityOf(const std::string &path)
{
    FileIdentity identity;
    struct stat info {
    };
    if (::stat(path.c_str(), &info) == 0) {
        identity.exists = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
        return identity;
    }
    const SaveTarget target = ResolveSaveTarget(path);
    identity.place = target.error == 0 ? target.Path() : path;
    return identity;
}

std::string FileTitle(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace

std::string OutputPath(const BatchOutput &output, const std::string &design, const std::string &extension)
{
    if (!output.isFolder)
        return output.path;
    std::string path = output.path;
    if (!path.ends_with('/'))
        path += '/';
    return path + FileTitle(design) + extension;
}

BatchPlan PlanBatch(const BatchRequest &request)
{
    BatchPlan plan;
    using Reason = BatchRefusal::Reason;
    const auto refuse = [&plan](Reason reason, const std::string &file = {}, const std::string &first = {},
                                const std::string &second = {}, bool form = false, bool view = false) {
        plan.jobs.clear();
        plan.folders.clear();
        plan.refusal = {reason, file, first, second, form, view};
        return plan;
    };
    if (request.form.path.empty() && request.picture.path.empty() && request.view.path.empty())
        return refuse(Reason::NothingToMake);
    if (request.designs.empty())
        return refuse(Reason::NoDesign);
    for (const BatchOutput *output : {&request.form, &request.picture, &request.view}) {
        if (!output->path.empty() && !output->isFolder && request.designs.size() > 1)
            return refuse(Reason::SeveralDesignsToOneFile, output->path, {}, {}, output == &request.form,
                          output == &request.view);
    }

    // Every file of the call by what it is, not by how it is written: "./a.txt", "$PWD/a.txt" and a
    // link to a.txt are all a.txt. The value is the name the call gave it first.
    std::map<FileIdentity, std::string> designs;
    for (const std::string &design : request.designs) {
        const auto [given, added] = designs.emplace(IdentityOf(design), design);
        if (!added)
            return refuse(Reason::GivenTwice, design, given->second);
    }
    std::map<FileIdentity, std::pair<std::string, std::string>> outputs; // -> the output, its design
    for (const std::string &design : request.designs) {
        BatchJob job{design, {}, {}, {}};
        if (!request.form.path.empty())
            job.form = OutputPath(request.form, design, ".pdf");
        if (!request.picture.path.empty())
            job.picture = OutputPath(request.picture, design, ".png");
        if (!request.view.path.empty())
            job.view = OutputPath(request.view, design, ".png");
        for (const std::string *file : {&job.form, &job.picture, &job.view}) {
            if (file->empty())
                continue;
            const FileIdentity identity = IdentityOf(*file);
            if (const auto over = designs.find(identity); over != designs.end())
                return refuse(Reason::OverItsDesign, *file, over->second);
            if (const auto [earlier, added] = outputs.try_emplace(identity, *file, design); !added) {
                if (earlier->second.second == design)
                    return refuse(Reason::WrittenTwice, *file, earlier->second.first);
                return refuse(Reason::WrittenTwice, *file, earlier->second.second, design);
            }
            const bool form = file == &job.form;
            const bool view = file == &job.view;
            switch (WhatAnOutputReplaces(*file, form ? OutputKind::Pdf : OutputKind::Png)) {
            case OutputOver::Replaceable:
                break;
            case OutputOver::Design:
                return refuse(Reason::OverADesign, *file, {}, {}, form, view);
            case OutputOver::OtherFile:
                return refuse(Reason::OverAnotherFile, *file, {}, {}, form, view);
            case OutputOver::Unreadable:
                return refuse(Reason::OverAnUnreadableFile, *file, {}, {}, form, view);
            }
        }
        plan.jobs.push_back(std::move(job));
    }
    for (const BatchOutput *output : {&request.form, &request.picture, &request.view})
        if (output->isFolder &&
            std::find(plan.folders.begin(), plan.folders.end(), output->path) == plan.folders.end())
            plan.folders.push_back(output->path);
    return plan;
}

FolderFailure MakeOutputFolders(const std::vector<std::string> &folders)
{
    for (const std::string &folder : folders) {
        // Each parent in turn, from the first that is named: "a/b/c/" makes a, a/b and a/b/c.
        for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
            const std::string path = folder.substr(0, end);
            if (!path.empty() && ::mkdir(path.c_str(), 0777) != 0) {
                const int error = errno;
                struct stat info {
                };
                if (error != EEXIST)
                    return {folder, error};
                if (::stat(path.c_str(), &info) != 0)
                    return {folder, errno};
                if (!S_ISDIR(info.st_mode))
                    return {folder, ENOTDIR};
            }
            if (end == std::string::npos)
                break;
        }
    }
    return {};
}

namespace {

// One job: its lines on `errors`, 0 when every file was made, else 1.
int RunJob(const BatchJob &job, BatchShell &shell, std::ostream &errors)
{
    int status = 0;
    const auto report = [&](const std::string &what) {
        errors << "tovrila: " << QuotedFileName(job.design) << ": " << what << '\n';
        status = 1;
    };
    if (const std::string error = shell.OpenDesign(job.design); !error.empty()) {
        report(error);
        return status;
    }
    if (!job.form.empty())
        if (const std::string error = shell.WriteForm(job.form); !error.empty())
            report(QuotedFileName(job.form) + ": " + error);
    if (!job.picture.empty())
        if (const std::string error = shell.WritePicture(job.picture); !error.empty())
            report(QuotedFileName(job.picture) + ": " + error);
    if (!job.view.empty())
        if (const std::string error = shell.WriteView(job.view); !error.empty())
            report(QuotedFileName(job.view) + ": " + error);
    return status;
}

// What a process tells of one job, through its pipe: the job's index, its status and its lines.
struct JobReport {
    std::uint64_t index;
    std::int32_t status;
    std::uint64_t length;
};

bool WriteAll(int fd, const char *bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t wrote = ::write(fd, bytes, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        bytes += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// The outputs a process lets wait before it puts them in place together: each holds a descriptor.
constexpr std::size_t kMaxWaitingOutputs = 64;

// A job run whose outputs may still wait, with its lines.
struct DoneJob {
    std::size_t index;
    int status;
    std::string lines;
};

// Runs jobs[index] into `done`; true when the jobs done so far are to be finished now: nothing of
// theirs waits, or enough does.
bool RunAndHold(const std::vector<BatchJob> &jobs, std::size_t index, BatchShell &shell,
                std::vector<DoneJob> &done)
{
    std::ostringstream lines;
    const int status = RunJob(jobs[index], shell, lines);
    done.push_back({index, status, lines.str()});
    const std::size_t waiting = shell.WaitingOutputs();
    return waiting == 0 || waiting >= kMaxWaitingOutputs;
}

// Puts the outputs of the jobs done in place, each failure a line of its job after those it had.
void FinishJobs(const std::vector<BatchJob> &jobs, BatchShell &shell, std::vector<DoneJob> &done)
{
    for (const BatchShell::OutputFailure &failure : shell.FinishOutputs())
        for (DoneJob &job : done) {
            const BatchJob &made = jobs[job.index];
            if (failure.path != made.form && failure.path != made.picture && failure.path != made.view)
                continue;
            job.lines += "tovrila: " + QuotedFileName(made.design) + ": " + QuotedFileName(failure.path) +
                         ": " + failure.reason + '\n';
            job.status = 1;
            break;
        }
}

// The body of a process of the run: takes jobs until none is left, and never returns. A job is
// reported once its outputs are in place.
[[noreturn]] void RunWorker(const std::vector<BatchJob> &jobs, std::atomic<std::size_t> &next, int fd,
                            const std::function<std::unique_ptr<BatchShell>()> &makeShell)
{
    std::unique_ptr<BatchShell> shell = makeShell();
    std::vector<DoneJob> done;
    const auto report = [&] {
        FinishJobs(jobs, *shell, done);
        for (const DoneJob &job : done) {
            const JobReport header{job.index, job.status, job.lines.size()};
            if (!WriteAll(fd, reinterpret_cast<const char *>(&header), sizeof header) ||
                !WriteAll(fd, job.lines.data(), job.lines.size()))
                ::_exit(1);
        }
        done.clear();
    };
    for (std::size_t index = next.fetch_add(1); index < jobs.size(); index = next.fetch_add(1))
        if (RunAndHold(jobs, index, *shell, done))
            report();
    report();
    shell.reset();
    ::close(fd);
    // Nothing of the parent's, its buffered output or its exit handlers, is run a second time here.
    ::_exit(0);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string received;
};

} // namespace

int RunBatch(const std::vector<BatchJob> &jobs, BatchShell &shell, std::ostream &errors)
{
    int status = 0;
    std::vector<DoneJob> done;
    const auto report = [&] {
        FinishJobs(jobs, shell, done);
        for (const DoneJob &job : done) {
            errors << job.lines;
            status |= job.status;
        }
        done.clear();
    };
    for (std::size_t index = 0; index < jobs.size(); ++index)
        if (RunAndHold(jobs, index, shell, done))
            report();
    report();
    errors.flush();
    return status;
}

int RunBatchInProcesses(const std::vector<BatchJob> &jobs, int processes,
                        const std::function<std::unique_ptr<BatchShell>()> &makeShell, std::ostream &errors,
                        const std::string &lostReason)
{
    const std::size_t wanted = std::min(jobs.size(), static_cast<std::size_t>(std::max(processes, 1)));
    void *shared = MAP_FAILED;
    if (wanted > 1)
        shared = ::mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        const std::unique_ptr<BatchShell> shell = makeShell();
        return RunBatch(jobs, *shell, errors);
    }
    // The processes share the counter through the mapping alone, which needs an atomic without a lock.
    static_assert(std::atomic<std::size_t>::is_always_lock_free);
    auto *next = new (shared) std::atomic<std::size_t>(0);

    errors.flush();
    std::vector<Worker> workers;
    for (std::size_t i = 0; i < wanted; ++i) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipe[0]);
            for (const Worker &worker : workers)
                ::close(worker.fd);
            RunWorker(jobs, *next, pipe[1], makeShell);
        }
        ::close(pipe[1]);
        if (pid < 0) {
            ::close(pipe[0]);
            break;
        }
        workers.push_back({pid, pipe[0], {}});
    }

    // Each job's lines as its report comes, written in the order of the jobs.
    std::vector<std::optional<std::pair<int, std::string>>> reports(jobs.size());
    std::size_t written = 0;
    int status = 0;
    const auto writeReady = [&] {
        for (; written < jobs.size() && reports[written]; ++written) {
            errors << reports[written]->second;
            status |= reports[written]->first;
        }
        errors.flush();
    };
    for (std::size_t open = workers.size(); open > 0;) {
        std::vector<pollfd> polled;
        for (const Worker &worker : workers)
            if (worker.fd >= 0)
                polled.push_back({worker.fd, POLLIN, 0});
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (Worker &worker : workers) {
            if (worker.fd < 0)
                continue;
            const auto ready = std::find_if(polled.begin(), polled.end(),
                                            [&worker](const pollfd &p) { return p.fd == worker.fd; });
            if (ready == polled.end() || ready->revents == 0)
                continue;
            char block[64 * 1024];
            const ssize_t got = ::read(worker.fd, block, sizeof block);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ::close(worker.fd);
                worker.fd = -1;
                --open;
                continue;
            }
            worker.received.append(block, static_cast<std::size_t>(got));
            while (worker.received.size() >= sizeof(JobReport)) {
                JobReport report;
                std::memcpy(&report, worker.received.data(), sizeof report);
                if (worker.received.size() < sizeof report + report.length)
                    break;
                if (report.index < jobs.size())
                    reports[report.index].emplace(report.status != 0 ? 1 : 0,
                                                  worker.received.substr(sizeof report, report.length));
                worker.received.erase(0, sizeof report + report.length);
            }
        }
        writeReady();
    }
    for (Worker &worker : workers) {
        if (worker.fd >= 0)
            ::close(worker.fd);
        while (::waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    const bool anyStarted = !workers.empty();
    ::munmap(shared, sizeof(std::atomic<std::size_t>));
    if (!anyStarted) {
        const std::unique_ptr<BatchShell> shell = makeShell();
        return RunBatch(jobs, *shell, errors);
    }
    // The jobs of a process that ended before it reported them, and any no process took.
    for (std::size_t i = written; i < jobs.size(); ++i)
        if (!reports[i])
            reports[i].emplace(1, "tovrila: " + QuotedFileName(jobs[i].design) + ": " + lostReason + "\n");
    writeReady();
    return status;
}

int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}
