#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// What a batch run asks of the shell for one design at a time. Each call returns an empty string when
// it succeeded, else the reason the error box would give, to follow the file's name on the error output.
class BatchShell
{
public:
    virtual ~BatchShell() = default;

    // Reads the design as the Open command does, replacing the design read before.
    virtual std::string OpenDesign(const std::string &path) = 0;
    // The order form of the design last read, as the Print command prints it.
    virtual std::string WriteForm(const std::string &path) = 0;
    // The picture of the design last read, as the Export command writes it.
    virtual std::string WritePicture(const std::string &path) = 0;
    // The canopy in flight of the design last read, as the flight window's export writes that view.
    virtual std::string WriteView(const std::string &path) = 0;

    // How many of the outputs written since the last FinishOutputs wait to be put in place, all at
    // once; 0 for a shell that puts each one in place as it writes it.
    virtual std::size_t WaitingOutputs() const { return 0; }
    // An output that failed only as it was put in place: the path it was written to, and why.
    struct OutputFailure {
        std::string path;
        std::string reason;
    };
    // Puts every waiting output in place, and tells which of them failed.
    virtual std::vector<OutputFailure> FinishOutputs() { return {}; }

    // The outputs waiting now, taken aside: Finish puts them in place as FinishOutputs would, on any
    // thread, while the shell goes on writing outputs that wait apart from them; Failures then tells,
    // on the shell's own thread, which of them failed. The shell must outlive the group.
    class OutputGroup
    {
    public:
        virtual ~OutputGroup() = default;
        virtual void Finish() = 0;
        virtual std::vector<OutputFailure> Failures() = 0;
    };
    // Nothing for a shell that cannot let its outputs be put in place on another thread; FinishOutputs
    // serves it.
    virtual std::unique_ptr<OutputGroup> TakeWaitingOutputs() { return nullptr; }
};
