#include "designfile/DesignFile.h"

#include "designfile/CrLfInputBuffer.h"
#include "designfile/CrLfOutputBuffer.h"
#include "designfile/DesignLine.h"
#include "engine/CanopySet.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

// The prefix may stand anywhere in the line; the value always starts at the fixed position. A line that
// lacks its prefix is used up all the same, so a missing line shifts the ones after it.
void ReadValueLine(std::istream &in, std::string_view prefix, std::size_t position, std::string &field)
{
    std::string line;
    ReadDesignLine(in, line);
    if (LineContains(line, prefix))
        field = position < line.size() ? line.substr(position) : std::string();
}

// The number at position 8, read as atoi would (blanks, an optional sign, digits), limited to what the
// reader takes: a negative, missing or non-numeric number gives 0, anything above 255 gives 255.
int CommentCount(std::string_view line)
{
    constexpr std::size_t kPosition = 8;
    std::size_t i = kPosition;
    while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        negative = line[i++] == '-';
    int count = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        count = count * 10 + (line[i] - '0');
        if (count > kMaxCommentLength)
            count = kMaxCommentLength + 1;
    }
    if (negative)
        return 0;
    return count > kMaxCommentLength ? kMaxCommentLength : count;
}

// The four value lines and the counted comment, on a stream whose line ends are '\n'.
void WriteDetailsLines(std::ostream &text, const OrderDetails &details)
{
    char count[24];
    const auto counted = std::to_chars(count, count + sizeof count, details.comment.size());
    text << "Name: " << details.name << '\n'
         << "Size: " << details.size << '\n'
         << "Links: " << details.links << '\n'
         << "Lines: " << details.lines << '\n'
         << "Comment: " << std::string_view(count, static_cast<std::size_t>(counted.ptr - count)) << '\n';
    text.write(details.comment.data(), static_cast<std::streamsize>(details.comment.size()));
    text << '\n';
}

} // namespace

const char *DesignKindLine(CanopyKind kind)
{
    switch (kind) {
    case kSevenCell:
        return "7-cell canopy";
    case kNineCell:
        return "9-cell canopy";
    default:
        return nullptr;
    }
}

void WriteDesignFile(std::ostream &out, CanopyKind kind, const OrderDetails &details,
                     const CCanopySet &canopies)
{
    const char *kindLine = DesignKindLine(kind);
    if (kindLine == nullptr || out.rdbuf() == nullptr) {
        out.setstate(std::ios::failbit);
        return;
    }

    CrLfOutputBuffer crlf(out.rdbuf());
    std::ostream text(&crlf);
    text << kindLine << '\n';
    WriteDetailsLines(text, details);
    canopies.WriteColors(kind, text);
    text.flush();
    if (!text)
        out.setstate(std::ios::badbit);
}

CanopyKind ReadDesignFile(std::istream &in, OrderDetails &details, CCanopySet &canopies)
{
    if (in.rdbuf() == nullptr)
        return -1;
    CrLfInputBuffer crlf(in.rdbuf());
    std::istream text(&crlf);

    std::string line;
    ReadDesignLine(text, line);
    CanopyKind kind;
    if (LineContains(line, "7-cell"))
        kind = kSevenCell;
    else if (LineContains(line, "9-cell"))
        kind = kNineCell;
    else
        return -1;

    ReadValueLine(text, "Name:", 6, details.name);
    ReadValueLine(text, "Size:", 6, details.size);
    ReadValueLine(text, "Links:", 7, details.links);
    ReadValueLine(text, "Lines:", 7, details.lines);

    ReadDesignLine(text, line);
    if (LineContains(line, "Comment:")) {
        // After an over-long line the stream has failed, so a count taken from it reads nothing.
        std::string comment(static_cast<std::size_t>(CommentCount(line)), '\0');
        text.read(comment.data(), static_cast<std::streamsize>(comment.size()));
        comment.resize(static_cast<std::size_t>(text.gcount()));
        details.comment = std::move(comment);
    }

    canopies.ReadColors(kind, text);
    return kind;
}

std::string EncodeDesignFile(CanopyKind kind, const OrderDetails &details, const CCanopySet &canopies)
{
    std::ostringstream out(std::ios::binary);
    WriteDesignFile(out, kind, details, canopies);
    return std::move(out).str();
}

std::string EncodeDesignDetails(const OrderDetails &details)
{
    std::ostringstream out(std::ios::binary);
    {
        CrLfOutputBuffer crlf(out.rdbuf());
        std::ostream text(&crlf);
        WriteDetailsLines(text, details);
        text.flush();
    }
    return std::move(out).str();
}

CanopyKind DecodeDesignFile(std::string_view bytes, OrderDetails &details, CCanopySet &canopies)
{
    std::istringstream in(std::string(bytes), std::ios::binary);
    return ReadDesignFile(in, details, canopies);
}
