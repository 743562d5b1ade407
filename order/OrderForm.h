#pragma once

#include "canopy/Colour.h"
#include "order/OrderDetails.h"

#include <ctime>
#include <string>

class CCanopySet;
class PrintPage;

// The one-page order form: date, order details, the panel list of the kind given, the comment and the
// notes on the numbering. Reads the details and the colours and changes neither.
void PrintOrderForm(PrintPage &page, const OrderDetails &details, const CCanopySet &canopies, CanopyKind kind,
                    const std::tm &localTime);

// "Date: %a, %B %d, %Y, %H:%M " in the POSIX locale, whatever locale the program runs in.
std::string FormatDateLine(const std::tm &localTime);
