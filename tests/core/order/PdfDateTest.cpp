/*
 * Checks that a PDF's creation date can be replaced by a given local time and zone offset while
 * the file stays consistent. A helper builds a minimal PDF around a date; the tests stamp one such
 * file and compare it with a second, built with the new date from the start. That comparison
 * covers the object offsets and the position of the cross-reference table, which move when the
 * date changes length. Files that cannot be stamped must be refused and left byte for byte as they
 * were.
 */
#include "order/PdfDate.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// A small PDF as Qt writes one: the information dictionary first, the other objects in the order
// given, one cross-reference table listing the objects by number, and the offset of that table.
std::string MakePdf(const std::string &date, const std::vector<int> &order = {1, 2, 3})
{
    const std::map<int, std::string> bodies = {
        {1, "<<\n/Producer (Qt)\n/CreationDate (" + date + ")\n>>"},
        {2, "<< /Type /Catalog /Pages 3 0 R >>"},
        {3, "<< /Type /Pages /Kids [] /Count 0 >>"},
    };
    std::string pdf = "%PDF-1.4\n";
    std::map<int, std::size_t> offsets;
    for (const int number : order) {
        // Taken before the object is appended, so it is where the object starts: the header has 9
        // bytes, which puts the first object at 9.
        offsets[number] = pdf.size();
        pdf += std::to_string(number) + " 0 obj\n" + bodies.at(number) + "\nendobj\n";
    }
    const std::size_t table = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    // The map is sorted by number, so the entries come out as 1, 2, 3 even when the objects lie in
    // another order.
    for (const auto &[number, offset] : offsets) {
        char entry[32];
        // Ten digits, five digits and the two-byte ending make the fixed 20 bytes that the PDF
        // format requires of an entry.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf +=
        "trailer\n<< /Size 4 /Info 1 0 R /Root 2 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

// Fills only the fields the stamp shows, seconds included; the weekday stays zero.
std::tm Local(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return local;
}

struct StampCase {
    const char *what;
    std::vector<int> order;
    const char *old;
    std::tm local;
    long offset;
    const char *stamped;
};

void PrintTo(const StampCase &c, std::ostream *out)
{
    *out << c.what;
}

class PdfDateTest : public testing::TestWithParam<StampCase>
{
};

// The stamped file is the file that would have been written with that date: every object, and the
// table, where its new offset says.
TEST_P(PdfDateTest, StampsTheLocalTimeAndMovesTheTable)
{
    std::string pdf = MakePdf(GetParam().old, GetParam().order);
    ASSERT_TRUE(StampPdfCreationDate(pdf, GetParam().local, GetParam().offset));
    EXPECT_EQ(pdf, MakePdf(GetParam().stamped, GetParam().order));
}

// The offset is in seconds, positive to the east: 5 * 3600 + 30 * 60 becomes +05'30'. The time is
// already local and is written as given. Replacing "Z" by a zone lengthens the date from 17 to 23
// characters, so what follows it moves by 6; the longer old date of 32 characters moves it back by
// 9. The order 1, 3, 2 gives table offsets that do not rise.
INSTANTIATE_TEST_SUITE_P(
    Files, PdfDateTest,
    testing::Values(StampCase{"a date in UTC, east of it",
                              {1, 2, 3},
                              "D:20261222044722Z",
                              Local(2026, 3, 14, 8, 30, 5),
                              3600,
                              "D:20260314083005+01'00'"},
                    StampCase{"the last minute of 9999 west of Greenwich, objects out of order",
                              {1, 3, 2},
                              "D:20261222044722Z",
                              Local(9999, 12, 31, 23, 59, 0),
                              -5 * 3600,
                              "D:99991231235900-05'00'"},
                    StampCase{"an offset of hours and minutes",
                              {1, 2, 3},
                              "D:20261222044722Z",
                              Local(1970, 1, 1, 0, 0, 0),
                              5 * 3600 + 30 * 60,
                              "D:19700101000000+05'30'"},
                    StampCase{"a zone already given: the same length",
                              {1, 3, 2},
                              "D:20261222054820+01'00'",
                              Local(2003, 3, 3, 14, 5, 0),
                              0,
                              "D:20030303140500+00'00'"},
                    StampCase{"a longer date before: the file shrinks",
                              {1, 2, 3},
                              "D:20261222054820+01'00' and more",
                              Local(2003, 3, 3, 14, 5, 0),
                              0,
                              "D:20030303140500+00'00'"}));

TEST(PdfDateRefusalTest, LeavesAFileItCannotStampAsItWas)
{
    const std::tm local = Local(2026, 3, 14, 8, 30, 5);
    std::string broken = MakePdf("D:20261222044722Z");
    // Object 1 starts at 9, so the entry now points one byte too far, while the file keeps its
    // length.
    broken.replace(broken.find("0000000009 00000 n"), 10, "0000000010");
    std::string incremental = MakePdf("D:20261222044722Z");
    // The trailer lies after the table, so the inserted key leaves the offsets correct and is
    // itself the sole reason for refusal.
    incremental.insert(incremental.find("/Root"), "/Prev 5 ");
    std::string noTable = MakePdf("D:20261222044722Z");
    noTable.erase(noTable.find("startxref"));
    const std::string files[] = {
        "<< /ModDate (D:20261222044722Z) >>",
        MakePdf("D:20261222044722Z")
            .replace(MakePdf("D:20261222044722Z").find("/CreationDate"), 13, "/ModDate"),
        "/CreationDate (D:20261222044722Z",
        broken,
        incremental,
        noTable,
    };
    for (const std::string &file : files) {
        // Works on a copy, so that the original remains for the comparison.
        std::string pdf = file;
        EXPECT_FALSE(StampPdfCreationDate(pdf, local, 0)) << file;
        EXPECT_EQ(pdf, file);
    }
    std::string pdf = MakePdf("D:20261222044722Z");
    const std::string kept = pdf;
    // The stamp has room for four year digits, so 9999 is the last year accepted.
    EXPECT_FALSE(StampPdfCreationDate(pdf, Local(10000, 1, 1, 4, 59, 0), 0)) << "a year of five digits";
    EXPECT_EQ(pdf, kept);
}

} // namespace
