#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class BatchShell;

// An output of a batch run: a file, or a folder that takes one file per design, named after the design
// with the given extension. An empty path asks for no such output.
struct BatchOutput {
    std::string path;
    bool isFolder = false;
};

struct BatchRequest {
    BatchOutput form;    // ".pdf"
    BatchOutput picture; // ".png"
    std::vector<std::string> designs;
    BatchOutput view{}; // ".png", the canopy in flight
};

// One design and the files made of it; an empty path is an output not asked for.
struct BatchJob {
    std::string design;
    std::string form;
    std::string picture;
    std::string view{};
};

// Why a request cannot be carried out, with the files it names, for the shell to word.
struct BatchRefusal {
    enum class Reason {
        None,
        NothingToMake,           // no output asked for
        NoDesign,                // no design given
        SeveralDesignsToOneFile, // `file` is the output, `form` tells which
        GivenTwice,              // the design `file` was given before as `first` (perhaps the same name)
        OverItsDesign,           // the output `file` is the design `first` of the call
        WrittenTwice,            // the output `file` was named `first` before, or is made from the
                                 // designs `first` and `second`
        OverADesign,             // the output `file` is a design; `form` or `view` tells which output
        OverAnotherFile,         // the output `file` is neither empty nor of its output's kind
        OverAnUnreadableFile,    // the output `file` cannot be read, so what it is cannot be told
    };
    Reason reason = Reason::None;
    std::string file;
    std::string first;
    std::string second;
    bool form = false;
    bool view = false;

    explicit operator bool() const { return reason != Reason::None; }
};

struct BatchPlan {
    std::vector<BatchJob> jobs;
    // The output folders, each once, in the order given: made with their parents before the first job.
    std::vector<std::string> folders;
    BatchRefusal refusal; // when set there are no jobs
};

// The jobs in the order the designs were given. Refused: no design, no output, several designs for an
// output that is not a folder, two files of the call that are one file however their paths are written
// (the same device and inode, or the same place once links are followed), so that no output ever
// replaces another output or a design of the same call, and an output over a file it may not replace
// (WhatAnOutputReplaces): a design, as when the output's name was left out, any file that is neither
// empty nor of the output's kind, and one that cannot be read.
BatchPlan PlanBatch(const BatchRequest &request);

// The output's file for a design: the folder joined with the design's name without its folder and its
// last extension, and `extension`; or the output itself when it is a file.
std::string OutputPath(const BatchOutput &output, const std::string &design, const std::string &extension);

// Makes each folder with the parents it lacks, as mkdir -p does. The first that cannot be made, with
// the errno value of why, and the rest are not tried; an error of 0 when all exist.
struct FolderFailure {
    std::string folder;
    int error = 0;
};
FolderFailure MakeOutputFolders(const std::vector<std::string> &folders);

// Runs the jobs one after the other: a design that cannot be read makes nothing, and each failure is one
// line on `errors`, "tovrila: DESIGN: REASON" or "tovrila: DESIGN: OUTPUT: REASON", the files' names
// quoted as GNU tools quote them when they hold a line break or other such character. 0 when every
// design was read and every output written, else 1. Where the shell lets outputs wait
// (BatchShell::WaitingOutputs), up to 64 of them are put in place together, and the lines of their jobs
// are written after that, with a line for each output that failed only then. Where the shell lets them
// be put in place on another thread (BatchShell::TakeWaitingOutputs), a thread of the run does that
// while the next jobs are run, one group at a time, so at most twice 64 outputs wait.
int RunBatch(const std::vector<BatchJob> &jobs, BatchShell &shell, std::ostream &errors);

// The same run in `processes` processes at once, each with a shell of its own made by `makeShell` in
// that process, which takes the next job not yet taken. The files are the same as those of RunBatch,
// and the error output too, line for line in the order of the jobs, each job's lines written as soon
// as those of every job before it are. A job whose process ends before it reports is a failure, its
// line "tovrila: DESIGN: " and `lostReason`. One process, or one job, runs here without a process of its
// own. Forks: to be called while this process runs a single thread.
int RunBatchInProcesses(const std::vector<BatchJob> &jobs, int processes,
                        const std::function<std::unique_ptr<BatchShell>()> &makeShell, std::ostream &errors,
                        const std::string &lostReason);

// The number of processors this process may run on.
int UsableProcessors();
