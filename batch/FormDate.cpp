#include "batch/FormDate.h"

#include "order/OrderForm.h"

#include <cerrno>

FormDate ReadFormDate(std::string_view text)
{
    FormDate date;
    const std::optional<std::tm> written = ParseFormDate(text);
    if (!written) {
        date.error = FormDate::Error::NotADate;
        return date;
    }
    if (written->tm_year < 1970 - 1900 || written->tm_year > 9999 - 1900) {
        date.error = FormDate::Error::OutOfRange;
        return date;
    }
    // mktime moves a time the clock skips past the gap; a time that exists comes back as it was.
    std::tm local = *written;
    local.tm_isdst = -1;
    errno = 0;
    if (std::mktime(&local) == -1 && errno != 0) {
        date.error = FormDate::Error::OutOfRange;
        return date;
    }
    if (local.tm_year != written->tm_year || local.tm_mon != written->tm_mon ||
        local.tm_mday != written->tm_mday || local.tm_hour != written->tm_hour ||
        local.tm_min != written->tm_min) {
        date.error = FormDate::Error::NotInLocalTime;
        return date;
    }
    date.local = local;
    date.utcOffset = local.tm_gmtoff;
    return date;
}
