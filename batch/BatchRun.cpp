#include "batch/BatchRun.h"

#include "designfile/DesignFile.h"
#include "disk/OutputGuard.h"
#include "disk/SaveTarget.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <utility>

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
