#pragma once

#include <string>
#include <string_view>

// Windows-1251, the code page of the order details, and UTF-8, the encoding of everything the shell
// shows. Byte 0x98 has no character in the code page; it travels as U+0098 so that any byte string
// survives a round trip through UTF-8 unchanged.

std::string Cp1251ToUtf8(std::string_view cp1251);

// False when utf8 is malformed or holds a character the code page cannot hold; out then has '?' in its
// place and every other character converted.
bool Utf8ToCp1251(std::string_view utf8, std::string &out);

bool IsCp1251Encodable(char32_t c);
