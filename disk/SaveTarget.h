#pragma once

#include <string>

// Where a file written to `path` lands: the real folder (every symbolic link on the way resolved) and
// the name in it, the file itself followed when it is a symbolic link, also one whose file does not
// exist yet. A save through a link thus replaces the file the link names and leaves the link as it is.
struct SaveTarget {
    std::string folder; // absolute, without links
    std::string name;   // a name in `folder`: no slash, never "." or ".."
    int error = 0;      // an errno value when the place cannot be found; then folder and name are empty

    // The folder joined with the name.
    std::string Path() const;
};

SaveTarget ResolveSaveTarget(const std::string &path);
