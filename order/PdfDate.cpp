/*
 * Rewrites the creation date inside a finished PDF and repairs the byte offsets that the change of
 * length upsets. StampPdfCreationDate locates the date, has FindCrossReference parse the table,
 * and checks with LeadsToObject that the entries in use are right before it edits anything. The
 * edits go into a copy, which is parsed and checked in the same way again. The caller's string is
 * replaced only when the second check passes too.
 */
#include "order/PdfDate.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kEntrySize = 20; // "oooooooooo ggggg n" and a two-byte line end
constexpr std::size_t kOffsetDigits = 10;

// The positions are byte offsets into the text that was parsed; once the date changes length they
// must be shifted before use.
struct CrossReference {
    std::size_t at = 0;     // the offset of "xref", as startxref gives it
    std::size_t digits = 0; // where startxref's number stands
    std::size_t digitCount = 0;
    std::size_t first = 0;            // the number of the first object listed
    std::vector<std::size_t> entries; // where each entry stands
};

// The whole field must be digits: an empty field, a stray character, a number too large for size_t
// or a field running past the end gives false. Leading zeros are accepted, as table entries have
// them.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t count, std::size_t &value)
{
    if (at + count > text.size() || count == 0)
        return false;
    const char *begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, begin + count, value);
    return error == std::errc() && end == begin + count;
}

std::size_t SkipLineEnd(std::string_view text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    return at;
}

std::size_t DigitsAt(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end - at;
}

// The one cross-reference table of a file that was written whole, as Qt writes it: one section, no
// earlier table.
bool FindCrossReference(std::string_view pdf, CrossReference &table)
{
    const std::size_t start = pdf.rfind("startxref");
    // An earlier table would hold offsets that are not adjusted here, so "/Prev" anywhere in the
    // file is enough to refuse it.
    if (start == std::string_view::npos || pdf.find("/Prev") != std::string_view::npos)
        return false;
    // 9 is the length of "startxref".
    table.digits = SkipLineEnd(pdf, start + 9);
    table.digitCount = DigitsAt(pdf, table.digits);
    if (!ReadNumber(pdf, table.digits, table.digitCount, table.at) || pdf.substr(table.at, 4) != "xref")
        return false;
    std::size_t at = SkipLineEnd(pdf, table.at + 4);
    std::size_t count = 0;
    const std::size_t firstDigits = DigitsAt(pdf, at);
    if (!ReadNumber(pdf, at, firstDigits, table.first) || pdf.substr(at + firstDigits, 1) != " ")
        return false;
    at += firstDigits + 1;
    const std::size_t countDigits = DigitsAt(pdf, at);
    if (!ReadNumber(pdf, at, countDigits, count))
        return false;
    at = SkipLineEnd(pdf, at + countDigits);
    for (std::size_t i = 0; i < count; ++i, at += kEntrySize) {
        if (at + kEntrySize > pdf.size())
            return false;
        table.entries.push_back(at);
    }
    // A second section would put its own header here instead of "trailer".
    return pdf.substr(SkipLineEnd(pdf, at), 7) == "trailer";
}

bool InUse(std::string_view pdf, std::size_t entry)
{
    // Ten digits, a space, five digits and a space come before the letter, which puts it at 17.
    return pdf[entry + 17] == 'n';
}

// Whether the entry of object `number` leads to "number generation obj".
bool LeadsToObject(std::string_view pdf, std::size_t entry, std::size_t number)
{
    std::size_t offset = 0;
    std::size_t generation = 0;
    if (!ReadNumber(pdf, entry, kOffsetDigits, offset) || !ReadNumber(pdf, entry + 11, 5, generation))
        return false;
    // Object 12 of generation 0 must begin with "12 0 obj".
    const std::string head = std::to_string(number) + ' ' + std::to_string(generation) + " obj";
    return offset < pdf.size() && pdf.compare(offset, head.size(), head) == 0;
}

} // namespace

bool StampPdfCreationDate(std::string &pdf, const std::tm &local, long utcOffset)
{
    constexpr std::string_view kKey = "/CreationDate (";
    const std::size_t key = pdf.find(kKey);
    if (key == std::string::npos)
        return false;
    const std::size_t start = key + kKey.size();
    const std::size_t end = pdf.find(')', start);
    if (end == std::string::npos)
        return false;
    CrossReference table;
    // The table has to follow the date, because all its positions are shifted below.
    if (!FindCrossReference(pdf, table) || table.at < end)
        return false;
    // Objects are numbered on from table.first; free entries lead to no object and are passed
    // over.
    for (std::size_t i = 0; i < table.entries.size(); ++i)
        if (InUse(pdf, table.entries[i]) && !LeadsToObject(pdf, table.entries[i], table.first + i))
            return false;

    const int year = local.tm_year + 1900;
    // The date field has exactly four digits for the year.
    if (year < 0 || year > 9999)
        return false;
    // The sign is written separately, so the division works on a positive number: -12600 seconds
    // are 210 minutes and give -03'30'.
    const long minutes = (utcOffset < 0 ? -utcOffset : utcOffset) / 60;
    char stamp[64];
    const int length = std::snprintf(stamp, sizeof stamp, "D:%04d%02d%02d%02d%02d%02d%c%02ld'%02ld'", year,
                                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                     local.tm_sec, utcOffset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof stamp)
        return false;
    std::string stamped = pdf;
    stamped.replace(start, end - start, stamp, static_cast<std::size_t>(length));
    // Everything after the date moves by the change of its length.
    const std::ptrdiff_t shift =
        static_cast<std::ptrdiff_t>(length) - static_cast<std::ptrdiff_t>(end - start);
    // Valid only for positions behind the old date. A stamp of 23 characters in place of 16 moves
    // them by 7.
    const auto moved = [shift](std::size_t at) {
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + shift);
    };

    for (const std::size_t old : table.entries) {
        const std::size_t entry = moved(old);
        std::size_t offset = 0;
        // Objects that begin before the end of the date, the one holding it included, keep their
        // offsets.
        if (!InUse(stamped, entry) || !ReadNumber(stamped, entry, kOffsetDigits, offset) || offset < end)
            continue;
        char digits[kOffsetDigits + 1];
        // Ten digits again, so this replacement moves nothing else.
        std::snprintf(digits, sizeof digits, "%010zu", moved(offset));
        stamped.replace(entry, kOffsetDigits, digits, kOffsetDigits);
    }
    // This number may gain or lose a digit, as from 9998 to 10005, so it is replaced after the
    // entries, whose positions are then no longer needed.
    stamped.replace(moved(table.digits), table.digitCount, std::to_string(moved(table.at)));

    // Parsing the result afresh also proves that startxref leads to the moved table.
    CrossReference after;
    if (!FindCrossReference(stamped, after) || after.entries.size() != table.entries.size())
        return false;
    for (std::size_t i = 0; i < after.entries.size(); ++i)
        if (InUse(stamped, after.entries[i]) && !LeadsToObject(stamped, after.entries[i], after.first + i))
            return false;
    pdf = std::move(stamped);
    return true;
}
