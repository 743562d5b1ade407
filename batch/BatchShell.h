#pragma once

#include <string>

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
};
