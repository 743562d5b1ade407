/*
 * Splits a name other than "SL" into a number and a last letter that picks the group; one that
 * does not fit gives None.
 */
#include "engine/PanelPlace.h"

PanelPlace PlaceOf(std::string_view name)
{
    if (name == "SL")
        return {PanelGroup::Slider, 0};
    if (name.size() < 2)
        return {};
    int number = 0;
    for (const char c : name.substr(0, name.size() - 1)) {
        // Padding before the digits is skipped, so " 3R" gives rib 3.
        if (c == ' ' && number == 0)
            continue;
        if (c < '0' || c > '9')
            return {};
        number = number * 10 + (c - '0');
    }
    if (number == 0)
        return {};
    switch (name.back()) {
    case 'T':
        return {PanelGroup::Top, number};
    case 'B':
        return {PanelGroup::Bottom, number};
    case 'R':
        return {PanelGroup::Rib, number};
    case 'S':
        return number <= 2 ? PanelPlace{PanelGroup::Stabilizer, number} : PanelPlace{};
    default:
        return {};
    }
}
