#include "design/BatchRun.h"

#include "design/BatchShell.h"
#include "design/DesignFile.h"
#include "design/SaveTarget.h"

#include <fcntl.h>
#include <map>
#include <ostream>
#include <sys/stat.h>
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
    // Not part of what the file is: the path by which a regular file that exists can be read.
    std::string regularPath;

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
        if (S_ISREG(info.st_mode))
            identity.regularPath = path;
        return identity;
    }
    const SaveTarget target = ResolveSaveTarget(path);
    identity.place = target.error == 0 ? target.Path() : path;
    return identity;
}

// Whether an existing regular file begins as every design begins, with its kind line. Only a regular
// file is opened, without waiting; one that cannot be read is left to the write to judge.
bool IsDesignFile(const FileIdentity &identity)
{
    if (identity.regularPath.empty())
        return false;
    const int fd = ::open(identity.regularPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[16];
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got <= 0)
        return false;
    const std::string_view start(head, static_cast<std::size_t>(got));
    for (const CanopyKind kind : {kSevenCell, kNineCell})
        if (start.starts_with(DesignKindLine(kind)))
            return true;
    return false;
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
    if (request.form.path.empty() && request.picture.path.empty()) {
        plan.error = "nothing to make: give --print-pdf or --export-png";
        return plan;
    }
    if (request.designs.empty()) {
        plan.error = "no design file given";
        return plan;
    }
    for (const BatchOutput *output : {&request.form, &request.picture}) {
        if (!output->path.empty() && !output->isFolder && request.designs.size() > 1) {
            plan.error = "several designs need a folder for their files: " + output->path +
                         " is not one (end it with /)";
            return plan;
        }
    }

    // Every file of the call by what it is, not by how it is written: "./a.txt", "$PWD/a.txt" and a
    // link to a.txt are all a.txt. The value is the name the call gave it first.
    std::map<FileIdentity, std::string> designs;
    for (const std::string &design : request.designs) {
        const auto [given, added] = designs.emplace(IdentityOf(design), design);
        if (!added) {
            plan.error =
                design + " is given twice" + (given->second == design ? "" : " (as " + given->second + ")");
            return plan;
        }
    }
    std::map<FileIdentity, std::pair<std::string, std::string>> outputs; // -> the output, its design
    for (const std::string &design : request.designs) {
        BatchJob job{design, {}, {}};
        if (!request.form.path.empty())
            job.form = OutputPath(request.form, design, ".pdf");
        if (!request.picture.path.empty())
            job.picture = OutputPath(request.picture, design, ".png");
        for (const std::string *file : {&job.form, &job.picture}) {
            if (file->empty())
                continue;
            const FileIdentity identity = IdentityOf(*file);
            if (const auto over = designs.find(identity); over != designs.end()) {
                plan.error = *file + " would be written over the design " + over->second;
            } else if (const auto [earlier, added] = outputs.try_emplace(identity, *file, design); !added) {
                plan.error =
                    *file + " would be written twice (" +
                    (earlier->second.second == design ? "as " + earlier->second.first
                                                      : "from " + earlier->second.second + " and " + design) +
                    ")";
            } else if (IsDesignFile(identity)) {
                plan.error = *file + " is a design, and " + (file == &job.form ? "a form" : "a picture") +
                             " is never written over one (the output's name comes right after " +
                             (file == &job.form ? "--print-pdf" : "--export-png") + ")";
            }
            if (!plan.error.empty()) {
                plan.jobs.clear();
                return plan;
            }
        }
        plan.jobs.push_back(std::move(job));
    }
    return plan;
}

int RunBatch(const std::vector<BatchJob> &jobs, BatchShell &shell, std::ostream &errors)
{
    int status = 0;
    const auto report = [&](const std::string &design, const std::string &what) {
        errors << "tovrila: " << design << ": " << what << '\n';
        status = 1;
    };
    for (const BatchJob &job : jobs) {
        if (const std::string error = shell.OpenDesign(job.design); !error.empty()) {
            report(job.design, error);
            continue;
        }
        if (!job.form.empty())
            if (const std::string error = shell.WriteForm(job.form); !error.empty())
                report(job.design, job.form + ": " + error);
        if (!job.picture.empty())
            if (const std::string error = shell.WritePicture(job.picture); !error.empty())
                report(job.design, job.picture + ": " + error);
    }
    errors.flush();
    return status;
}
