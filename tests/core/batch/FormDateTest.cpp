#include "batch/FormDate.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets the time zone for one test and puts back the one the test found.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char *zone)
    {
        if (const char *was = std::getenv("TZ"))
            saved = was;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneGuard()
    {
        if (saved)
            ::setenv("TZ", saved->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ZoneGuard(const ZoneGuard &) = delete;
    ZoneGuard &operator=(const ZoneGuard &) = delete;

private:
    std::optional<std::string> saved;
};

struct DateCase {
    const char *zone;
    const char *text;
    FormDate::Error error;
    long utcOffset; // when taken
    int isDst;
};

void PrintTo(const DateCase &c, std::ostream *out)
{
    *out << c.zone << " " << c.text;
}

class FormDateTest : public testing::TestWithParam<DateCase>
{
};

TEST_P(FormDateTest, TakesTheLocalTimesThatExist)
{
    const ZoneGuard zone(GetParam().zone);
    const FormDate date = ReadFormDate(GetParam().text);
    EXPECT_EQ(date.error, GetParam().error);
    if (GetParam().error != FormDate::Error::None)
        return;
    EXPECT_EQ(date.utcOffset, GetParam().utcOffset);
    EXPECT_EQ(date.local.tm_isdst, GetParam().isDst);
    char written[32];
    std::strftime(written, sizeof written, "%Y-%m-%d %H:%M", &date.local);
    EXPECT_STREQ(written, GetParam().text) << "the date is the one given";
}

using Error = FormDate::Error;
INSTANTIATE_TEST_SUITE_P(
    Dates, FormDateTest,
    testing::Values(DateCase{"UTC", "2003-03-03 14:05", Error::None, 0, 0},
                    DateCase{"America/New_York", "9999-12-31 23:59", Error::None, -5 * 3600, 0},
                    DateCase{"America/New_York", "2024-07-01 12:00", Error::None, -4 * 3600, 1},
                    DateCase{"Asia/Tokyo", "1970-01-01 00:00", Error::None, 9 * 3600, 0},
                    DateCase{"Asia/Tokyo", "0000-01-01 00:00", Error::OutOfRange, 0, 0},
                    DateCase{"UTC", "1969-12-31 23:59", Error::OutOfRange, 0, 0},
                    DateCase{"UTC", "10000-01-01 00:00", Error::NotADate, 0, 0},
                    DateCase{"UTC", "2003-02-29 10:00", Error::NotADate, 0, 0},
                    // The clocks go forward from 02:00 to 03:00: no 02:30 that day.
                    DateCase{"Europe/Berlin", "2024-03-31 02:30", Error::NotInLocalTime, 0, 0},
                    DateCase{"Europe/Berlin", "2024-03-31 03:00", Error::None, 2 * 3600, 1},
                    DateCase{"America/New_York", "2024-03-10 02:59", Error::NotInLocalTime, 0, 0},
                    DateCase{"Europe/Berlin", "2024-10-27 01:59", Error::None, 2 * 3600, 1}));

// The clocks go back from 03:00 to 02:00: 02:30 happens twice, and is taken as one of the two.
TEST(FormDateZoneTest, ATimeThatHappensTwiceIsTaken)
{
    const ZoneGuard zone("Europe/Berlin");
    const FormDate date = ReadFormDate("2024-10-27 02:30");
    EXPECT_EQ(date.error, FormDate::Error::None);
    EXPECT_TRUE(date.utcOffset == 3600 || date.utcOffset == 2 * 3600) << date.utcOffset;
    EXPECT_EQ(date.local.tm_hour, 2);
    EXPECT_EQ(date.local.tm_min, 30);
}

TEST(FormDateZoneTest, TheSkippedHourOfOneZoneIsATimeOfAnother)
{
    const ZoneGuard zone("Asia/Tokyo");
    EXPECT_EQ(ReadFormDate("2024-03-31 02:30").error, FormDate::Error::None);
}

} // namespace
