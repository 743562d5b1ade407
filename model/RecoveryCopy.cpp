#include "model/RecoveryCopy.h"

#include "canopy/CanopyTables.h"
#include "designfile/DesignFile.h"
#include "designfile/DesignLine.h"
#include "model/CanopyDesign.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// The first version had no files and no time; it is still read, so a copy left by an older program
// before an upgrade is offered all the same.
constexpr std::string_view kFirstVersionLine = "Tovrila recovery copy 1";
constexpr std::string_view kVersionLine = "Tovrila recovery copy 2";
// Far more than any text of the order details; a length beyond it is no copy of this program's.
constexpr std::size_t kMaxText = 1 << 20;
// The longest path the system takes.
constexpr std::size_t kMaxFile = 4096;
constexpr const char *kFileWords[2] = {"file-7", "file-9"};
constexpr const char *kKindWords[2] = {"7-cell", "9-cell"};
constexpr const char *kTextWords[5] = {"name", "size", "lines", "links", "comment"};

std::size_t RowsOf(PanelTable table)
{
    std::size_t rows = 0;
    while (rows < table.size() && rows < kMaxPanelRows && table[rows].id != 0)
        ++rows;
    return rows;
}

std::size_t PanelRows(CanopyKind kind)
{
    return RowsOf(kind == kNineCell ? NineCellPanels() : SevenCellPanels());
}

std::string *TextOf(OrderDetails &details, int index)
{
    std::string *texts[5] = {&details.name, &details.size, &details.lines, &details.links, &details.comment};
    return texts[index];
}

// Reads the copy's bytes from the front, each call taking what it names or failing for good.
class Reader
{
public:
    explicit Reader(std::string_view bytes) : rest(bytes) {}

    bool ok = true;

    std::string_view Line()
    {
        const std::size_t end = rest.find('\n');
        if (!ok || end == std::string_view::npos)
            return Fail();
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        return line;
    }
    // The line's words after `key`, which must be its first word.
    std::string_view Keyed(std::string_view key)
    {
        const std::string_view line = Line();
        if (!ok || !line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ')
            return Fail();
        return line.substr(key.size() + 1);
    }
    std::string Bytes(std::size_t count)
    {
        if (!ok || rest.size() < count + 1 || rest[count] != '\n') {
            Fail();
            return {};
        }
        std::string taken(rest.substr(0, count));
        rest.remove_prefix(count + 1);
        return taken;
    }
    bool AtEnd() const { return ok && rest.empty(); }

    std::string_view Fail()
    {
        ok = false;
        return {};
    }

private:
    std::string_view rest;
};

// The words of a line split at single spaces; an empty word (two spaces, a space at an end) fails.
std::vector<std::string_view> Words(std::string_view line, bool &ok)
{
    std::vector<std::string_view> words;
    while (ok) {
        const std::size_t end = std::min(line.find(' '), line.size());
        if (end == 0)
            ok = false;
        words.push_back(line.substr(0, end));
        if (end == line.size())
            break;
        line.remove_prefix(end + 1);
    }
    return words;
}

template <typename Number> bool Parse(std::string_view word, Number &value, int base = 10)
{
    if (word.empty() || word[0] == '+')
        return false;
    const auto [at, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    return error == std::errc() && at == word.data() + word.size();
}

void AppendLine(std::string &out, std::string_view line)
{
    out.append(line);
    out.push_back('\n');
}

} // namespace

RecoveryCopy CopyOfDesign(const CCanopyDesign &design, const ProcessIdentity &owner, std::int64_t written)
{
    RecoveryCopy copy;
    copy.owner = owner;
    copy.written = written;
    copy.shownKind = design.ShownKind();
    copy.details = design.Details();
    for (const CanopyKind kind : {kSevenCell, kNineCell}) {
        const auto k = static_cast<std::size_t>(kind);
        copy.unsaved[k] = design.HoldsUnsavedWork(kind);
        copy.files[k] = design.FilePath(kind);
        const CCanopyView &view = *design.Canopies().View(kind);
        for (int row = 0; row < view.PanelCount(); ++row)
            copy.colours[k].push_back(view.Panel(row).colour);
    }
    return copy;
}

std::string EncodeRecoveryCopy(const RecoveryCopy &copy)
{
    std::string out;
    AppendLine(out, kVersionLine);
    const std::string boot =
        copy.owner.bootId.empty() || copy.owner.bootId.find_first_of(" \n") != std::string::npos
            ? std::string("-")
            : copy.owner.bootId;
    AppendLine(out, "owner " + std::to_string(copy.owner.pid) + ' ' + boot + ' ' +
                        std::to_string(copy.owner.startTime));
    AppendLine(out, "written " + std::to_string(std::max<std::int64_t>(copy.written, 0)));
    AppendLine(out, "shown " + std::to_string(copy.shownKind == kNineCell ? 1 : 0));
    AppendLine(out,
               std::string("unsaved ") + (copy.unsaved[0] ? '1' : '0') + ' ' + (copy.unsaved[1] ? '1' : '0'));
    for (std::size_t k = 0; k < 2; ++k) {
        // A name the system could not open is no file; the kind is kept as one of no file.
        const std::string &file = copy.files[k];
        const bool usable = file.size() <= kMaxFile && file.find('\0') == std::string::npos;
        AppendLine(out, std::string(kFileWords[k]) + ' ' + std::to_string(usable ? file.size() : 0));
        AppendLine(out, usable ? file : std::string());
    }
    AppendLine(out, "lines-index " + std::to_string(copy.details.linesIndex));
    AppendLine(out, "links-index " + std::to_string(copy.details.linksIndex));
    OrderDetails details = copy.details;
    for (int i = 0; i < 5; ++i) {
        const std::string &text = *TextOf(details, i);
        AppendLine(out, std::string(kTextWords[i]) + ' ' + std::to_string(text.size()));
        AppendLine(out, text);
    }
    for (std::size_t k = 0; k < 2; ++k) {
        std::string line = std::string(kKindWords[k]) + ' ' + std::to_string(copy.colours[k].size());
        for (const COLORREF colour : copy.colours[k]) {
            char hex[16];
            std::snprintf(hex, sizeof hex, " %06x", static_cast<unsigned>(colour & 0xffffffu));
            line += hex;
        }
        AppendLine(out, line);
    }
    AppendLine(out, "end");
    return out;
}

std::optional<RecoveryCopy> DecodeRecoveryCopy(std::string_view bytes)
{
    Reader in(bytes);
    RecoveryCopy copy;
    const std::string_view version = in.Line();
    const bool first = version == kFirstVersionLine;
    bool ok = first || version == kVersionLine;

    const std::vector<std::string_view> owner = Words(in.Keyed("owner"), ok);
    ok = ok && in.ok && owner.size() == 3 && Parse(owner[0], copy.owner.pid) && copy.owner.pid > 0 &&
         Parse(owner[2], copy.owner.startTime);
    if (ok && owner[1] != "-")
        copy.owner.bootId = std::string(owner[1]);
    if (!first)
        ok = ok && Parse(in.Keyed("written"), copy.written) && in.ok && copy.written >= 0;

    const std::string_view shown = in.Keyed("shown");
    ok = ok && in.ok && (shown == "0" || shown == "1");
    copy.shownKind = shown == "1" ? kNineCell : kSevenCell;

    const std::string_view unsaved = in.Keyed("unsaved");
    ok = ok && in.ok && unsaved.size() == 3 && unsaved[1] == ' ';
    for (std::size_t k = 0; ok && k < 2; ++k) {
        const char flag = unsaved[2 * k];
        ok = flag == '0' || flag == '1';
        copy.unsaved[k] = flag == '1';
    }
    for (std::size_t k = 0; ok && !first && k < 2; ++k) {
        std::size_t length = 0;
        ok = Parse(in.Keyed(kFileWords[k]), length) && in.ok && length <= kMaxFile;
        if (ok)
            copy.files[k] = in.Bytes(length);
        ok = ok && in.ok && copy.files[k].find('\0') == std::string::npos;
    }

    ok = ok && Parse(in.Keyed("lines-index"), copy.details.linesIndex) && in.ok;
    ok = ok && Parse(in.Keyed("links-index"), copy.details.linksIndex) && in.ok;
    for (int i = 0; ok && i < 5; ++i) {
        std::size_t length = 0;
        ok = Parse(in.Keyed(kTextWords[i]), length) && in.ok && length <= kMaxText;
        if (ok)
            *TextOf(copy.details, i) = in.Bytes(length);
        ok = ok && in.ok;
    }

    for (std::size_t k = 0; ok && k < 2; ++k) {
        const std::vector<std::string_view> words = Words(in.Keyed(kKindWords[k]), ok);
        std::size_t count = 0;
        const std::size_t rows = PanelRows(k == 1 ? kNineCell : kSevenCell);
        ok = ok && in.ok && !words.empty() && Parse(words[0], count) && count == rows &&
             words.size() == rows + 1;
        for (std::size_t row = 1; ok && row < words.size(); ++row) {
            COLORREF colour = 0;
            ok = words[row].size() == 6 && Parse(words[row], colour, 16);
            copy.colours[k].push_back(colour);
        }
    }
    ok = ok && in.Line() == "end" && in.AtEnd();
    if (!ok)
        return std::nullopt;
    return copy;
}

OrderDetails WithinDesignLimits(const OrderDetails &details)
{
    OrderDetails within = details;
    // The prefix of each value line: "Name: ", "Size: ", "Links: ", "Lines: ".
    const std::pair<std::string *, std::size_t> values[] = {
        {&within.name, 6}, {&within.size, 6}, {&within.links, 7}, {&within.lines, 7}};
    for (const auto &[text, prefix] : values) {
        text->resize(std::min(text->find('\n'), text->size()));
        text->resize(std::min(text->size(), static_cast<std::size_t>(kMaxDesignLineLength) - prefix));
    }
    within.comment.resize(std::min(within.comment.size(), static_cast<std::size_t>(kMaxCommentLength)));
    return within;
}
