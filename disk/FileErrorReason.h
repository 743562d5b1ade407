#pragma once

#include <optional>

// Why a file could not be read or written, as the file error box tells the user below its text; the
// shell words it in the user's language.
enum class FileErrorReason {
    NoSpace,
    NoAccess,
    NoSuchFile,
    PathNotFolder,
    IsFolder,
    ReadOnlyDisk,
    NameTooLong,
    TooManyLinks,
    TooManyOpenFiles,
    FileTooBig,
    FileBusy,
    InputOutput,
    SystemError,
    // Not from the system: a name that is no regular file, a file whose first line names no kind, and a
    // file far larger than any design, or one that grows while it is read, where Open stops at its limit.
    NotRegularFile,
    NotDesignFile,
    TooLargeDesign,
};

// What a file operation came to: nothing when it was done, else the reason it was not.
using FileError = std::optional<FileErrorReason>;

// The reason for a system error number; the ones the user cannot mend are all SystemError.
FileErrorReason ReasonForError(int errorNumber);
