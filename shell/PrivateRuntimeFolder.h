#pragma once

#include <string>

// A runtime folder of this run's own while it lasts, when the user has none that Qt accepts. Qt's
// platforms look for a file in the runtime folder as they start; without XDG_RUNTIME_DIR, Qt warns on
// the error output and leaves a runtime-USER folder in the temporary folder. This one, made in the
// temporary folder as mkdtemp makes it (mode 0700), is named in XDG_RUNTIME_DIR for this process and
// those it starts, and is removed with what is in it at the end. Nothing is changed when the user's
// folder serves, or when none can be made.
class PrivateRuntimeFolder
{
public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder &) = delete;
    PrivateRuntimeFolder &operator=(const PrivateRuntimeFolder &) = delete;

private:
    std::string made;
};
