/*
 * Both directions go one character at a time through a Unicode code point. Cp1251ToUtf8 turns each
 * byte into a code point with ToUnicode and writes it with AppendUtf8; Utf8ToCp1251 reads code
 * points with NextUtf8 and looks up their bytes with ToByte. The two lookups share kHighHalf, so
 * they stay inverse to each other. Nothing is kept between calls.
 */
#include "order/Cp1251.h"

#include <array>
#include <cstddef>

namespace {

// Bytes 0x80 to 0xFF; 0xC0 to 0xFF are the contiguous Cyrillic letters U+0410 to U+044F.
constexpr std::array<char16_t, 64> kHighHalf = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 0x80
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F', // 0x88
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 0x90
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F', // 0x98
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7', // 0xA0
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407', // 0xA8
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7', // 0xB0
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457', // 0xB8
};

constexpr char32_t kFirstCyrillic = 0x0410;
constexpr char32_t kLastCyrillic = 0x044F;

char32_t ToUnicode(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return kFirstCyrillic + (byte - 0xC0);
    // Byte 0xB8 gives index 56, which is U+0451.
    return kHighHalf[static_cast<std::size_t>(byte - 0x80)];
}

// The byte that holds c, or -1.
int ToByte(char32_t c)
{
    if (c < 0x80)
        return static_cast<int>(c);
    if (c >= kFirstCyrillic && c <= kLastCyrillic)
        return static_cast<int>(0xC0 + (c - kFirstCyrillic));
    // The position in the table is the byte less 0x80: U+2116 stands at index 57 and gives 0xB9.
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == c)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

// Three bytes are the longest form written, which is enough because ToUnicode yields nothing above
// U+FFFF. U+0416 becomes D0 96.
void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Lies above U+10FFFF, so no decoded character can equal it.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// Decodes one character at pos and moves pos past it; a malformed sequence yields kMalformed and skips
// one byte, so the rest of the text is still read.
char32_t NextUtf8(std::string_view text, std::size_t &pos)
{
    // The caller must make sure that pos is below text.size().
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;

    int continuation = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
        c = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        c = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        c = lead & 0x07;
        smallest = 0x10000;
    } else {
        return kMalformed;
    }

    // Going back to the byte after the lead lets a character that follows a broken sequence be
    // read on its own.
    const std::size_t start = pos;
    for (int i = 0; i < continuation; ++i) {
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            pos = start;
            return kMalformed;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    // Refuses overlong forms, such as E0 80 80 for zero, and the surrogates.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        pos = start;
        return kMalformed;
    }
    return c;
}

} // namespace

std::string Cp1251ToUtf8(std::string_view cp1251)
{
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (const char byte : cp1251)
        AppendUtf8(out, ToUnicode(static_cast<unsigned char>(byte)));
    return out;
}

bool Utf8ToCp1251(std::string_view utf8, std::string &out)
{
    // utf8 must not view out, which is emptied before reading starts.
    out.clear();
    out.reserve(utf8.size());
    bool whole = true;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = NextUtf8(utf8, pos);
        const int byte = c == kMalformed ? -1 : ToByte(c);
        // One '?' stands for each malformed byte: a text ending in E2 82 gives two.
        if (byte < 0) {
            out += '?';
            whole = false;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return whole;
}

bool IsCp1251Encodable(char32_t c)
{
    return ToByte(c) >= 0;
}
