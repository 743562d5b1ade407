// Running the batch's jobs: one after the other, or in a pool of processes that each take the next job
// and report it through a pipe, the reports written out in the order of the jobs.
#include "batch/BatchRun.h"
#include "batch/BatchShell.h"
#include "batch/QuotedFileName.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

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

// Runs jobs[index] into `done`.
void Run(const std::vector<BatchJob> &jobs, std::size_t index, BatchShell &shell, std::vector<DoneJob> &done)
{
    std::ostringstream lines;
    const int status = RunJob(jobs[index], shell, lines);
    done.push_back({index, status, lines.str()});
}

// Each failure a line of its job after those it had.
void AddFailures(const std::vector<BatchJob> &jobs, const std::vector<BatchShell::OutputFailure> &failures,
                 std::vector<DoneJob> &done)
{
    for (const BatchShell::OutputFailure &failure : failures)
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

// Puts the outputs of the jobs run in place a group at a time and hands the jobs on to `report`, in
// their order, once their outputs are in place. Where the shell lets a group be put in place on another
// thread, one group is synced and renamed there while the jobs of the next run here, so the jobs wait
// on the disk only when a group is full before the one before it is in place.
class Finisher
{
public:
    Finisher(const std::vector<BatchJob> &jobs, BatchShell &shell,
             std::function<void(std::vector<DoneJob> &)> report)
        : jobs(jobs), shell(shell), report(std::move(report))
    {
    }
    ~Finisher() { Wait(); }
    Finisher(const Finisher &) = delete;
    Finisher &operator=(const Finisher &) = delete;

    // After each job run into `done`.
    void JobDone(std::vector<DoneJob> &done)
    {
        const std::size_t waiting = shell.WaitingOutputs();
        if (waiting == 0) {
            // Nothing of these jobs waits; those before them are reported first.
            Wait();
            report(done);
            done.clear();
        } else if (waiting >= kMaxWaitingOutputs) {
            // The group before is in place first, so no more than two groups' outputs wait at once.
            Wait();
            std::unique_ptr<BatchShell::OutputGroup> group = shell.TakeWaitingOutputs();
            if (!group) {
                FinishNow(done);
                return;
            }
            finishing = std::move(group);
            finishingJobs = std::move(done);
            done.clear();
            try {
                thread = std::thread([group = finishing.get()] { group->Finish(); });
            } catch (const std::system_error &) {
                // No thread to be had: put in place here.
                finishing->Finish();
            }
        }
    }
    // After the last job.
    void End(std::vector<DoneJob> &done)
    {
        Wait();
        FinishNow(done);
    }

private:
    void FinishNow(std::vector<DoneJob> &done)
    {
        Wait();
        AddFailures(jobs, shell.FinishOutputs(), done);
        report(done);
        done.clear();
    }
    // Until the group being put in place is, then its jobs are reported.
    void Wait()
    {
        if (!finishing)
            return;
        if (thread.joinable())
            thread.join();
        AddFailures(jobs, finishing->Failures(), finishingJobs);
        finishing.reset();
        report(finishingJobs);
        finishingJobs.clear();
    }

    const std::vector<BatchJob> &jobs;
    BatchShell &shell;
    std::function<void(std::vector<DoneJob> &)> report;
    std::unique_ptr<BatchShell::OutputGroup> finishing;
    std::vector<DoneJob> finishingJobs;
    std::thread thread;
};

// The body of a process of the run: takes jobs until none is left, and never returns. A job is
// reported once its outputs are in place.
[[noreturn]] void RunWorker(const std::vector<BatchJob> &jobs, std::atomic<std::size_t> &next, int fd,
                            const std::function<std::unique_ptr<BatchShell>()> &makeShell)
{
    std::unique_ptr<BatchShell> shell = makeShell();
    std::vector<DoneJob> done;
    {
        Finisher finisher(jobs, *shell, [fd](std::vector<DoneJob> &reported) {
            for (const DoneJob &job : reported) {
                const JobReport header{job.index, job.status, job.lines.size()};
                if (!WriteAll(fd, reinterpret_cast<const char *>(&header), sizeof header) ||
                    !WriteAll(fd, job.lines.data(), job.lines.size()))
                    ::_exit(1);
            }
        });
        for (std::size_t index = next.fetch_add(1); index < jobs.size(); index = next.fetch_add(1)) {
            Run(jobs, index, *shell, done);
            finisher.JobDone(done);
        }
        finisher.End(done);
    }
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
    {
        Finisher finisher(jobs, shell, [&](std::vector<DoneJob> &reported) {
            for (const DoneJob &job : reported) {
                errors << job.lines;
                status |= job.status;
            }
        });
        for (std::size_t index = 0; index < jobs.size(); ++index) {
            Run(jobs, index, shell, done);
            finisher.JobDone(done);
        }
        finisher.End(done);
    }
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
