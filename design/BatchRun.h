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
// output that is not a folder, two files of the call that are one file however their paths are written
// (the same device and inode, or the same place once links are followed), so that no output ever
// replaces another output or a design of the same call, and an output that is already a design (its
// file begins with a kind line), as when the output's name was left out. The refusal is one line that
// names the files.
BatchPlan PlanBatch(const BatchRequest &request);

// The output's file for a design: the folder joined with the design's name without its folder and its
// last extension, and `extension`; or the output itself when it is a file.
std::string OutputPath(const BatchOutput &output, const std::string &design, const std::string &extension);

// Runs the jobs one after the other: a design that cannot be read makes nothing, and each failure is one
// line on `errors`, "tovrila: DESIGN: REASON" or "tovrila: DESIGN: OUTPUT: REASON". 0 when every design
// was read and every output written, else 1.
int RunBatch(const std::vector<BatchJob> &jobs, BatchShell &shell, std::ostream &errors);
