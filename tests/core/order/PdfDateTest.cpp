#include "order/PdfDate.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct StampCase {
    const char *file;
    const char *stamped; // null: refused, the file unchanged
};

class PdfDateTest : public testing::TestWithParam<StampCase>
{
};

TEST_P(PdfDateTest, ReplacesTheCreationDateKeepingTheLength)
{
    std::tm utc{};
    utc.tm_year = 126;
    utc.tm_mon = 2;
    utc.tm_mday = 14;
    utc.tm_hour = 8;
    utc.tm_min = 30;
    utc.tm_sec = 5;
    std::string pdf = GetParam().file;
    const bool replaced = ReplacePdfCreationDate(pdf, utc);
    EXPECT_EQ(replaced, GetParam().stamped != nullptr);
    EXPECT_EQ(pdf, replaced ? GetParam().stamped : GetParam().file);
    EXPECT_EQ(pdf.size(), std::string(GetParam().file).size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PdfDateTest,
    testing::Values(StampCase{"<<\n/Producer (Qt)\n/CreationDate (D:20261222044722Z)\n>>\nxref",
                              "<<\n/Producer (Qt)\n/CreationDate (D:20260314083005Z)\n>>\nxref"},
                    StampCase{"/CreationDate (D:20261222054820+01'00')>>",
                              "/CreationDate (D:20260314083005+00'00')>>"},
                    StampCase{"/CreationDate (D:2026)>>", nullptr},
                    StampCase{"/ModDate (D:20261222044722Z)", nullptr},
                    StampCase{"/CreationDate (D:20261222044722Z", nullptr}));

} // namespace
