#include "app/FormFile.h"

#include "disk/DesignDisk.h"
#include "disk/FileErrorReason.h"
#include "shell/UserTexts.h"

#include <QFile>
#include <QPrinter>

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A file the printer is given by its path and the bytes are read back from. In memory it takes no room
// on any disk and is gone with the process, even one that is killed.
class Draft
{
public:
    Draft(DesignDisk &disk, const std::string &target, FormDraft where)
    {
        if (where == FormDraft::InMemory) {
            fd = ::memfd_create("tovrila-form", MFD_CLOEXEC);
            if (fd >= 0) {
                path = "/proc/self/fd/" + std::to_string(fd);
                if (::access(path.c_str(), W_OK) == 0)
                    return;
                ::close(fd);
                fd = -1;
            }
        }
        error = disk.CreateDraft(target, onDisk);
        path = onDisk.Path();
    }
    ~Draft()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Draft(const Draft &) = delete;
    Draft &operator=(const Draft &) = delete;

    // 0 with every byte the printer wrote in `bytes`, else the errno of the read that failed.
    int Read(std::string &bytes) const
    {
        const int from = fd >= 0 ? fd : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (from < 0)
            return errno;
        int error = 0;
        char block[64 * 1024];
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(from, block, sizeof block, at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                error = got < 0 ? errno : 0;
                break;
            }
            bytes.append(block, static_cast<std::size_t>(got));
            at += got;
        }
        if (from != fd)
            ::close(from);
        return error;
    }

    std::string path;
    FileError error;

private:
    int fd = -1;
    // Removed, and its lock given up, with the draft.
    DraftFile onDisk;
};

// A PDF ends with its end-of-file marker, which the printer writes last; blanks may follow it.
bool IsWholePdf(std::string_view pdf)
{
    while (!pdf.empty() && (pdf.back() == '\n' || pdf.back() == '\r' || pdf.back() == ' '))
        pdf.remove_suffix(1);
    return pdf.starts_with("%PDF-") && pdf.ends_with("%%EOF");
}

} // namespace

QString WriteFormFile(DesignDisk &disk, QPrinter &printer, const QString &path,
                      const std::function<bool(QPrinter &)> &print,
                      const std::function<bool(std::string &)> &finish, FormDraft where)
{
    return WriteFormFile(disk, printer, QFile::encodeName(path).toStdString(), print, finish, where);
}

QString WriteFormFile(DesignDisk &disk, QPrinter &printer, const std::string &path,
                      const std::function<bool(QPrinter &)> &print,
                      const std::function<bool(std::string &)> &finish, FormDraft where)
{
    std::string pdf;
    {
        const Draft draft(disk, path, where);
        if (draft.error)
            return FileErrorText(draft.error);
        printer.setOutputFileName(QFile::decodeName(draft.path.c_str()));
        const bool printed = print(printer);
        printer.setOutputFileName(QFile::decodeName(path.c_str()));
        if (!printed)
            return FileErrorText(FileErrorReason::InputOutput);
        if (const int error = draft.Read(pdf); error != 0)
            return FileErrorText(ReasonForError(error));
    }
    if (!IsWholePdf(pdf) || (finish && !finish(pdf)))
        return FileErrorText(FileErrorReason::InputOutput);
    return FileErrorText(disk.Replace(path, pdf));
}
