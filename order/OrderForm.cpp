#include "order/OrderForm.h"

#include "engine/CanopySet.h"
#include "order/Cp1251.h"
#include "order/FormLayout.h"
#include "order/PrintPage.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<const char *, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char *, 12> kMonths = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};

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
        const std::size_t start = comment.find_first_not_of("\r\n", pos);
        if (start == std::string::npos)
            break;
        const std::size_t end = comment.find_first_of("\r\n", start);
        lines.push_back(comment.substr(start, end == std::string::npos ? std::string::npos : end - start));
        pos = end == std::string::npos ? comment.size() : end;
    }
    return lines;
}

} // namespace

std::string FormatDateLine(const std::tm &localTime)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "Date: %s, %s %02d, %d, %02d:%02d ",
                  NameOf(localTime.tm_wday, kWeekdays), NameOf(localTime.tm_mon, kMonths), localTime.tm_mday,
                  localTime.tm_year + 1900, localTime.tm_hour, localTime.tm_min);
    return buffer;
}

void PrintOrderForm(PrintPage &page, const OrderDetails &details, const CCanopySet &canopies, CanopyKind kind,
                    const std::tm &localTime)
{
    const int dpiX = page.DpiX();
    const int dpiY = page.DpiY();
    const int x0 = PageDistance(form::kLeft, dpiX);
    const int y0 = PageDistance(form::kDateTop, dpiY);
    const int detailStep = PageDistance(form::kDetailStep, dpiY);
    const int commentTop = PageDistance(form::kCommentTop, dpiY);
    const int commentStep = PageDistance(form::kCommentStep, dpiY);

    page.SelectFont("Courier", PageDistance(form::kCellHeight, dpiY));

    page.DrawText(x0, y0, FormatDateLine(localTime));
    page.DrawText(x0, y0 + detailStep, DetailLine("CANOPY: ", details.name, "CANOPY: ___________________ "));
    page.DrawText(x0, y0 + 2 * detailStep, DetailLine("SIZE: ", details.size, "SIZE: _____"));
    page.DrawText(x0, y0 + 3 * detailStep, DetailLine("LINKS: ", details.links, "LINKS: _________________"));
    page.DrawText(x0, y0 + 4 * detailStep, DetailLine("LINES: ", details.lines, "LINES: _________________"));

    canopies.PrintColors(kind, page);

    int commentLines = 0;
    if (!details.comment.empty()) {
        page.DrawText(x0, commentTop, "COMMENT: ");
        std::vector<std::string> lines = CommentLines(details.comment);
        // A comment of nothing but line breaks still takes its one, empty, line.
        if (lines.empty())
            lines.emplace_back();
        for (const std::string &line : lines) {
            page.DrawText(x0 + dpiX, commentTop + commentLines * commentStep, Cp1251ToUtf8(line));
            ++commentLines;
        }
    }

    page.DrawText(x0, commentTop + (commentLines + 1) * commentStep, kNote1);
    page.DrawText(x0, commentTop + (commentLines + 2) * commentStep, kNote2);
}
