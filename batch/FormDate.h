#pragma once

#include <ctime>
#include <string_view>

// The date the forms of a command-line run print, given as "YYYY-MM-DD HH:MM" in local time.
struct FormDate {
    enum class Error {
        None,
        NotADate,       // not written so, or a day or time no calendar has
        OutOfRange,     // a year before 1970 or after 9999
        NotInLocalTime, // a time the local clock skips, as when it is put forward an hour
    };
    Error error = Error::None;
    std::tm local{};    // with its weekday, and whether summer time holds
    long utcOffset = 0; // seconds east of UTC at that time
};

// Reads the date in the time zone the C library is set to (TZ).
FormDate ReadFormDate(std::string_view text);
