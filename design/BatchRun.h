#pragma once

#include <iosfwd>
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
};

// One design and the files made of it; an empty path is an output not asked for.
struct BatchJob {
    std::string design;
    std::string form;
    std::string picture;
};

struct BatchPlan {
    std::vector<BatchJob> jobs;
    std::string error; // why the request cannot be carried out; then there are no jobs
};

// The jobs in the order the designs were given. Refused: no design, no output, several designs for an
// output that is not a folder, and two files of the call that would land on the same path, so that no
// output ever replaces another output or a design of the same call.
BatchPlan PlanBatch(const BatchRequest &request);

// The output's file for a design: the folder joined with the design's name without its folder and its
// last extension, and `extension`; or the output itself when it is a file.
std::string OutputPath(const BatchOutput &output, const std::string &design, const std::string &extension);

// Runs the jobs one after the other: a design that cannot be read makes nothing, and each failure is one
// line on `errors`, "tovrila: DESIGN: REASON" or "tovrila: DESIGN: OUTPUT: REASON". 0 when every design
// was read and every output written, else 1.
int RunBatch(const std::vector<BatchJob> &jobs, BatchShell &shell, std::ostream &errors);
