#pragma once

#include "order/OrderDetails.h"

#include <ostream>

// How GoogleTest shows order details in a failed comparison: each field, its bytes as they stand.
inline void PrintTo(const OrderDetails &d, std::ostream *out)
{
    *out << "{name \"" << d.name << "\", size \"" << d.size << "\", lines \"" << d.lines << "\", links \""
         << d.links << "\", comment \"" << d.comment << "\", linesIndex " << d.linesIndex << ", linksIndex "
         << d.linksIndex << "}";
}
