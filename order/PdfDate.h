#pragma once

#include <ctime>
#include <string>

// Replaces the date the file's information dictionary gives as "/CreationDate (...)" by the UTC time
// `utc`, written "D:YYYYMMDDHHmmSSZ" where the file's date ends in Z and "D:YYYYMMDDHHmmSS+00'00'" where
// it gives a zone. The file keeps its length, so the offsets of its cross-reference table stay right:
// false, and nothing changed, when the file gives no date of either length.
bool ReplacePdfCreationDate(std::string &pdf, const std::tm &utc);
