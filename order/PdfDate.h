#pragma once

#include <ctime>
#include <string>

// Replaces the date the file's information dictionary gives as "/CreationDate (...)" by the local time
// `local` and its offset from UTC in seconds east, written "D:YYYYMMDDHHmmSS+HH'mm'", so that any
// time of the years 1970 to 9999 of any zone can be written: in UTC the last evening of 9999 west of
// Greenwich is already in the year 10000, which a PDF date cannot hold. The objects after the date move
// by the change of length, and so do their offsets in the cross-reference table and the table's own.
// False, and nothing changed, when the file gives no date, or has not one table after it whose every
// entry in use leads to its object.
bool StampPdfCreationDate(std::string &pdf, const std::tm &local, long utcOffset);
