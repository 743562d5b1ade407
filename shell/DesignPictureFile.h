#pragma once

#include "disk/FileErrorReason.h"

#include <string>

class CCanopyDesign;
class DesignDisk;

// The one way a picture of the open design becomes a PNG file, for the window's Export and the command
// line alike: the shown kind as the window shows it, `scale` times its size, replacing the file at
// `path` (the bytes of its name) through `disk`. A picture that cannot be encoded is an input/output
// error, and the old file stays.
FileError WriteDesignPicture(DesignDisk &disk, const std::string &path, const CCanopyDesign &design,
                             int scale);
// The same for the thumbnail a file manager shows, scaled to fit a square of `size` pixels.
FileError WriteDesignThumbnail(DesignDisk &disk, const std::string &path, const CCanopyDesign &design,
                               int size);
