#include "shell/DesignPictureFile.h"

#include "disk/DesignDisk.h"
#include "model/CanopyDesign.h"
#include "picture/DesignPicture.h"
#include "picture/DesignThumbnail.h"

namespace {

FileError Replace(DesignDisk &disk, const std::string &path, const std::string &png)
{
    if (png.empty())
        return FileErrorReason::InputOutput;
    return disk.Replace(path, png);
}

} // namespace

FileError WriteDesignPicture(DesignDisk &disk, const std::string &path, const CCanopyDesign &design,
                             int scale)
{
    return Replace(disk, path,
                   DesignPicturePng(design.Surface(), design.ShownKind(), design.Canopies(), scale));
}

FileError WriteDesignThumbnail(DesignDisk &disk, const std::string &path, const CCanopyDesign &design,
                               int size)
{
    return Replace(disk, path,
                   DesignThumbnailPng(design.Surface(), design.ShownKind(), design.Canopies(), size));
}
