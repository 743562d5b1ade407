#include "order/OrderForm.h"

#include "engine/CanopySet.h"
#include "order/Cp1251.h"
#include "order/FormLayout.h"
#include "order/PrintPage.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// Indexed by tm_wday, where Sunday is 0.
constexpr std::array<const char *, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char *, 12> kMonths = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};

// Already UTF-8, so the notes go to DrawText without Cp1251ToUtf8.
constexpr std::string_view kNote1 = "Нумерация секций, нервюр и стабилизаторов приведена в соответствии";
constexpr std::string_view kNote2 = "с нумерацией, принятой изготовителем купола";

// Out-of-range fields print "?", as the C library does.
const char *NameOf(int index, const auto &names)
{
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                : "?";
}

std::string DetailLine(std::string_view label, const std::string &value, std::string_view placeholder)
{
    // The placeholder carries its own label, so it replaces the whole line.
    if (value.empty())
        return std::string(placeholder);
    return std::string(label) + Cp1251ToUtf8(value);
}

// Runs of CR and LF separate the pieces; separators at either end give no piece.
std::vector<std::string> CommentLines(const std::string &comment)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < comment.size()) {
        // "A", CR LF, CR LF, "B" gives two pieces, so blank lines inside a comment are dropped.
        const std::size_t start = comment.find_first_not_of("\r\n", pos);
        if (start == std::string::npos)
            break;
        const std::size_t end = comment.find_first_of("\r\n", start);
        lines.push_back(comment.substr(start, end == std::string::npos ? std::string::npos : end - start));
        pos = end == std::string::npos ? comment.size() : end;
    }
    return lines;
}

// The pieces a comment line prints as, each within `room` pixels of the page as far as the page can
// hold it: broken at the last run of blanks that lets the piece before it fit, the blanks dropped; inside
// a word only where the word alone is wider than the room, and an indent dropped where only it keeps the
// first word from fitting. A line that fits is one piece, as it is, trailing blanks and all. Every piece
// holds at least one character, so a room narrower than one still makes progress.
std::vector<std::string> WrappedPieces(const PrintPage &page, std::string_view line, int room)
{
    const auto fits = [&](std::string_view text) { return page.TextWidth(Cp1251ToUtf8(text)) <= room; };
    std::vector<std::string> pieces;
    while (!fits(line)) {
        std::size_t end = std::string_view::npos;
        for (std::size_t at = 1; at < line.size(); ++at) {
            if (line[at] != ' ' || line[at - 1] == ' ')
                continue;
            if (!fits(line.substr(0, at)))
                break;
            end = at;
        }
        std::size_t next = 0;
        const std::size_t indent = line.find_first_not_of(' ');
        if (end != std::string_view::npos) {
            next = line.find_first_not_of(' ', end);
        } else if (indent != 0 && indent != std::string_view::npos) {
            // Only its indent keeps the first word from fitting: the word goes to the left edge rather
            // than being broken or leaving a line of blanks.
            line.remove_prefix(indent);
            continue;
        } else {
            end = 1;
            while (end < line.size() && fits(line.substr(0, end + 1)))
                ++end;
            next = end;
        }
        pieces.emplace_back(line.substr(0, end));
        if (next == std::string_view::npos)
            return pieces;
        line.remove_prefix(next);
    }
    pieces.emplace_back(line);
    return pieces;
}

// Passes the panel list on to the page and keeps the lowest line it drew.
class ListBottom : public PrintPage
{
public:
    explicit ListBottom(PrintPage &page) : page(page) {}

    int DpiX() const override { return page.DpiX(); }
    int DpiY() const override { return page.DpiY(); }
    int PrintableWidth() const override { return page.PrintableWidth(); }
    void SelectFont(std::string_view face, int cellHeight) override { page.SelectFont(face, cellHeight); }
    int TextWidth(std::string_view utf8) const override { return page.TextWidth(utf8); }
    void DrawText(int x, int y, std::string_view utf8) override
    {
        lowest = std::max(lowest.value_or(y), y);
        page.DrawText(x, y, utf8);
    }

    // Nothing when the list drew nothing (a kind that has none).
    std::optional<int> lowest;

private:
    PrintPage &page;
};

} // namespace

std::string FormatDateLine(const std::tm &localTime)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "Date: %s, %s %02d, %d, %02d:%02d ",
                  NameOf(localTime.tm_wday, kWeekdays), NameOf(localTime.tm_mon, kMonths), localTime.tm_mday,
                  localTime.tm_year + 1900, localTime.tm_hour, localTime.tm_min);
    return buffer;
}

std::optional<std::tm> ParseFormDate(std::string_view text)
{
    constexpr std::string_view kPattern = "dddd-dd-dd dd:dd";
    if (text.size() != kPattern.size())
        return std::nullopt;
    // A 'd' in the pattern stands for a digit and any other character for itself.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i])
            return std::nullopt;
    }
    // Relies on the pattern check above: the ranges asked for hold digits only.
    const auto number = [text](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // ok() turns down days such as 2023-02-29 as well as month or day 0. Hour and minute come from
    // digits and cannot be negative.
    if (!date.ok() || hour > 23 || minute > 59)
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // c_encoding counts from Sunday as 0, like tm_wday.
    local.tm_wday = static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding());
    // Leaves it to mktime to find out whether daylight saving time applies.
    local.tm_isdst = -1;
    return local;
}

void PrintOrderForm(PrintPage &page, const OrderDetails &details, const CCanopySet &canopies, CanopyKind kind,
                    const std::tm &localTime)
{
    const int dpiX = page.DpiX();
    const int dpiY = page.DpiY();
    const int x0 = PageDistance(form::kLeft, dpiX);
    const int y0 = PageDistance(form::kDateTop, dpiY);
    const int detailStep = PageDistance(form::kDetailStep, dpiY);
    const int commentStep = PageDistance(form::kCommentStep, dpiY);

    page.SelectFont("Courier", PageDistance(form::kCellHeight, dpiY));

    page.DrawText(x0, y0, FormatDateLine(localTime));
    page.DrawText(x0, y0 + detailStep, DetailLine("CANOPY: ", details.name, "CANOPY: ___________________ "));
    page.DrawText(x0, y0 + 2 * detailStep, DetailLine("SIZE: ", details.size, "SIZE: _____"));
    page.DrawText(x0, y0 + 3 * detailStep, DetailLine("LINKS: ", details.links, "LINKS: _________________"));
    page.DrawText(x0, y0 + 4 * detailStep, DetailLine("LINES: ", details.lines, "LINES: _________________"));

    ListBottom list(page);
    canopies.PrintColors(kind, list);
    // The nine-cell list runs down to 8.6 inches, so the comment and the notes move down to stand one
    // line step below its last line; the seven-cell list ends well above 8.7 inches.
    int commentTop = PageDistance(form::kCommentTop, dpiY);
    if (list.lowest)
        commentTop = std::max(commentTop, *list.lowest + commentStep);

    int commentLines = 0;
    if (!details.comment.empty()) {
        page.DrawText(x0, commentTop, "COMMENT: ");
        std::vector<std::string> lines = CommentLines(details.comment);
        // A comment of nothing but line breaks still takes its one, empty, line.
        if (lines.empty())
            lines.emplace_back();
        // A line wider than the page goes on below at the same left edge, and whatever follows moves down
        // with it, so that the maker gets the whole comment.
        const int commentLeft = x0 + dpiX;
        const int room = page.PrintableWidth() - commentLeft;
        for (const std::string &line : lines) {
            for (const std::string &piece : WrappedPieces(page, line, room)) {
                page.DrawText(commentLeft, commentTop + commentLines * commentStep, Cp1251ToUtf8(piece));
                ++commentLines;
            }
        }
    }

    page.DrawText(x0, commentTop + (commentLines + 1) * commentStep, kNote1);
    page.DrawText(x0, commentTop + (commentLines + 2) * commentStep, kNote2);
}
