#pragma once

#include <cstdint>
#include <string>

// What the customer states besides the colours. The texts are Windows-1251 bytes, exactly as the design
// file stores them and the form prints them; the comment holds its line breaks as CR LF.
struct OrderDetails {
    std::string name;
    std::string size;
    std::string lines;
    std::string links;
    std::string comment;
    std::int32_t linesIndex = -1; // position in the sorted list of line types; -1 is none
    std::int32_t linksIndex = -1;

    bool operator==(const OrderDetails &) const = default;
};
