#include "design/BatchRun.h"

#include "design/BatchShell.h"

#include <ostream>
#include <set>

namespace {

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

    std::set<std::string> taken;
    for (const std::string &design : request.designs) {
        if (!taken.insert(design).second) {
            plan.error = design + " is given twice";
            return plan;
        }
    }
    for (const std::string &design : request.designs) {
        BatchJob job{design, {}, {}};
        if (!request.form.path.empty())
            job.form = OutputPath(request.form, design, ".pdf");
        if (!request.picture.path.empty())
            job.picture = OutputPath(request.picture, design, ".png");
        for (const std::string *file : {&job.form, &job.picture}) {
            if (!file->empty() && !taken.insert(*file).second) {
                plan.error =
                    *file + " would be written twice, or over a design of this call (from " + design + ")";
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
