#include "disk/FileErrorReason.h"

#include <cerrno>

FileErrorReason ReasonForError(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return FileErrorReason::NoSpace;
    case EACCES:
    case EPERM:
        return FileErrorReason::NoAccess;
    case ENOENT:
        return FileErrorReason::NoSuchFile;
    case ENOTDIR:
        return FileErrorReason::PathNotFolder;
    case EISDIR:
        return FileErrorReason::IsFolder;
    case EROFS:
        return FileErrorReason::ReadOnlyDisk;
    case ENAMETOOLONG:
        return FileErrorReason::NameTooLong;
    case ELOOP:
        return FileErrorReason::TooManyLinks;
    case EMFILE:
    case ENFILE:
        return FileErrorReason::TooManyOpenFiles;
    case EFBIG:
        return FileErrorReason::FileTooBig;
    case EBUSY:
    case ETXTBSY:
        return FileErrorReason::FileBusy;
    case EIO:
        return FileErrorReason::InputOutput;
    default:
        return FileErrorReason::SystemError;
    }
}
