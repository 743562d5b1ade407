#pragma once

#include "canopy/Colour.h"
#include "order/OrderDetails.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

class CCanopySet;
class PrintPage;

// The one-page order form: date, order details, the panel list of the kind given, the comment and the
// notes on the numbering. A comment line wider than the page's printable width goes on in the lines
// below it, and the notes move down with them. Reads the details and the colours and changes neither.
void PrintOrderForm(PrintPage &page, const OrderDetails &details, const CCanopySet &canopies, CanopyKind kind,
                    const std::tm &localTime);

// "Date: %a, %B %d, %Y, %H:%M " in the POSIX locale, whatever locale the program runs in.
std::string FormatDateLine(const std::tm &localTime);

// A date written "YYYY-MM-DD HH:MM" as local time, with its weekday; nothing when the text is not such
// a date or names a day or time that does not exist.
std::optional<std::tm> ParseFormDate(std::string_view text);
