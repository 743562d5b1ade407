#include "disk/OutputGuard.h"

#include "designfile/CrLfInputBuffer.h"
#include "designfile/DesignLine.h"

#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kPdfStart = "%PDF-";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The first line as the design reader takes it: line ends turned to LF, at most 254 characters.
bool NamesADesignKind(const std::string &head)
{
    std::istringstream in(head, std::ios::binary);
    CrLfInputBuffer crlf(in.rdbuf());
    std::istream text(&crlf);
    std::string line;
    ReadDesignLine(text, line);
    return LineContains(line, "7-cell") || LineContains(line, "9-cell");
}

} // namespace

OutputOver WhatAnOutputReplaces(const std::string &path, OutputKind kind)
{
    struct stat info {
    };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return OutputOver::Replaceable;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return OutputOver::Unreadable;
    // Enough for the longest first line the reader takes, with its line end.
    std::string head(kMaxDesignLineLength + 2, '\0');
    std::size_t got = 0;
    bool failed = false;
    while (got < head.size()) {
        const ssize_t read = ::read(fd, head.data() + got, head.size() - got);
        if (read < 0 && errno == EINTR)
            continue;
        failed = read < 0;
        if (read <= 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    ::close(fd);
    if (failed || got == 0)
        return failed ? OutputOver::Unreadable : OutputOver::Replaceable;
    head.resize(got);
    if (NamesADesignKind(head))
        return OutputOver::Design;
    const std::string_view own = kind == OutputKind::Pdf ? kPdfStart : kPngSignature;
    return std::string_view(head).starts_with(own) ? OutputOver::Replaceable : OutputOver::OtherFile;
}
