#include "order/PdfDate.h"

#include <cstdio>
#include <string_view>

bool ReplacePdfCreationDate(std::string &pdf, const std::tm &utc)
{
    constexpr std::string_view kKey = "/CreationDate (";
    const std::size_t key = pdf.find(kKey);
    if (key == std::string::npos)
        return false;
    const std::size_t start = key + kKey.size();
    const std::size_t end = pdf.find(')', start);
    if (end == std::string::npos)
        return false;

    char stamp[48];
    const int length = std::snprintf(stamp, sizeof stamp, "D:%04d%02d%02d%02d%02d%02d", utc.tm_year + 1900,
                                     utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    std::string date(stamp, static_cast<std::size_t>(length));
    const std::size_t old = end - start;
    if (old == date.size() + 1)
        date += 'Z';
    else if (old == date.size() + 7)
        date += "+00'00'";
    else
        return false;
    pdf.replace(start, old, date);
    return true;
}
