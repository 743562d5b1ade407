#pragma once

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
    // Not from the system: a name that is no regular file, and a file whose first line names no kind.
    NotRegularFile,
    NotDesignFile,
};

// The reason for a system error number; the ones the user cannot mend are all SystemError.
FileErrorReason ReasonForError(int errorNumber);
