/*
 * Checks the conversion between Windows-1251 bytes and UTF-8 in both directions, together with the
 * question whether a single code point has a byte in the page. Parameterised tables hold chosen
 * characters and refused inputs, while plain tests sweep the byte values. The conversion to UTF-8
 * returns its result; the way back fills an output string and returns false when it had to replace
 * something, so the tests look at both the flag and the string.
 */
#include "order/Cp1251.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

struct ByteCase {
    unsigned char byte;
    char32_t unicode;
    const char *utf8;
};

// Spot checks across the high half of the code page, every irregular row included.
const ByteCase kByteCases[] = {
    {0x41, U'A', "A"},      {0x7F, U'\x7F', "\x7F"},       {0x80, U'\u0402', "Ђ"},
    {0x82, U'\u201A', "‚"}, {0x88, U'\u20AC', "€"},        {0x8F, U'\u040F', "Џ"},
    {0x97, U'\u2014', "—"}, {0x98, U'\u0098', "\xC2\x98"}, {0x99, U'\u2122', "™"},
    {0x9F, U'\u045F', "џ"}, {0xA0, U'\u00A0', "\xC2\xA0"}, {0xA5, U'\u0490', "Ґ"},
    {0xA8, U'\u0401', "Ё"}, {0xAD, U'\u00AD', "\xC2\xAD"}, {0xB4, U'\u0491', "ґ"},
    {0xB5, U'\u00B5', "µ"}, {0xB8, U'\u0451', "ё"},        {0xB9, U'\u2116', "№"},
    {0xBF, U'\u0457', "ї"}, {0xC0, U'\u0410', "А"},        {0xDF, U'\u042F', "Я"},
    {0xE0, U'\u0430', "а"}, {0xFF, U'\u044F', "я"},
};

class Cp1251ByteTest : public testing::TestWithParam<ByteCase>
{
};

TEST_P(Cp1251ByteTest, ConvertsBothWays)
{
    const ByteCase &c = GetParam();
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1251ToUtf8(byte), c.utf8);

    std::string back;
    EXPECT_TRUE(Utf8ToCp1251(c.utf8, back));
    EXPECT_EQ(back, byte);
    EXPECT_TRUE(IsCp1251Encodable(c.unicode));
}

INSTANTIATE_TEST_SUITE_P(CodePage, Cp1251ByteTest, testing::ValuesIn(kByteCases));

TEST(Cp1251Test, EveryByteSurvivesTheRoundTrip)
{
    // Converted as one string of 256 characters, so a character that disturbs its neighbours shows
    // as well. Byte 0 comes first, which means a conversion that stops at a terminator would
    // return nothing.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(Utf8ToCp1251(Cp1251ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(Cp1251Test, HighBytesAreDistinctCharactersOutsideAscii)
{
    std::set<std::string> seen;
    for (int b = 0x80; b < 256; ++b) {
        const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(b)));
        // UTF-8 spends a single byte only on U+0000 to U+007F, so two or more bytes prove the
        // character is not ASCII: 0x80 becomes two bytes, 0x88 (the euro sign) three.
        ASSERT_GE(utf8.size(), 2u) << "byte " << b;
        // A repeated character would leave the way back with two candidate bytes for one code
        // point.
        EXPECT_TRUE(seen.insert(utf8).second) << "byte " << b << " repeats a character";
    }
}

TEST(Cp1251Test, RussianWord)
{
    EXPECT_EQ(Cp1251ToUtf8("\xCA\xF3\xEF\xEE\xEB:"), "Купол:");
    std::string bytes;
    EXPECT_TRUE(Utf8ToCp1251("Купол:", bytes));
    EXPECT_EQ(bytes, "\xCA\xF3\xEF\xEE\xEB:");
}

TEST(Cp1251Test, EmbeddedZeroIsKept)
{
    // The explicit length keeps the zero and the "b"; built from the literal alone, the string
    // would end after "a".
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(Cp1251ToUtf8(withZero), withZero);
    std::string back;
    EXPECT_TRUE(Utf8ToCp1251(withZero, back));
    EXPECT_EQ(back, withZero);
}

struct RefusedCase {
    const char *name;
    std::string utf8;
    std::string expected; // what the conversion leaves, '?' for each refused character
};

class Cp1251RefusedTest : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(Cp1251RefusedTest, ReportsAndMarksTheCharacter)
{
    const RefusedCase &c = GetParam();
    // Filled beforehand so that appending to old content shows: CheckMark must leave "a?b", not
    // "stalea?b".
    std::string out = "stale";
    EXPECT_FALSE(Utf8ToCp1251(c.utf8, out));
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cp1251, Cp1251RefusedTest,
                         testing::Values(RefusedCase{"CheckMark", "a\u2713b", "a?b"},
                                         RefusedCase{"Chinese", "\u4E2D", "?"},
                                         RefusedCase{"OutsideBmp", "x\U0001F600", "x?"},
                                         RefusedCase{"GreekMu", "\u039C", "?"},
                                         RefusedCase{"Latin1NotInPage", "\u00E9", "?"},
                                         RefusedCase{"LoneContinuation", "a\x80z", "a?z"},
                                         RefusedCase{"TruncatedSequence", "\xD0", "?"},
                                         RefusedCase{"TruncatedBeforeAscii", "\xE2\x82z", "??z"},
                                         RefusedCase{"Overlong", "\xC0\xAF", "??"},
                                         RefusedCase{"EncodedSurrogate", "\xED\xA0\x80", "???"},
                                         RefusedCase{"BeyondUnicode", "\xF4\x90\x80\x80", "????"}),
                         [](const testing::TestParamInfo<RefusedCase> &info) { return info.param.name; });

struct EncodableCase {
    char32_t c;
    bool encodable;
};

class Cp1251EncodableTest : public testing::TestWithParam<EncodableCase>
{
};

TEST_P(Cp1251EncodableTest, Answers)
{
    EXPECT_EQ(IsCp1251Encodable(GetParam().c), GetParam().encodable)
        << std::hex << static_cast<std::uint32_t>(GetParam().c);
}

// The argument is a code point, not a byte: U+0080 is refused although byte 0x80 exists, because
// that byte stands for U+0402. The last case, 0x110000, is one past the end of Unicode.
INSTANTIATE_TEST_SUITE_P(Cp1251, Cp1251EncodableTest,
                         testing::Values(EncodableCase{U'\0', true}, EncodableCase{U'\n', true},
                                         EncodableCase{U'~', true}, EncodableCase{U'\u0410', true},
                                         EncodableCase{U'\u044F', true}, EncodableCase{U'\u040D', false},
                                         EncodableCase{U'\u0450', false}, EncodableCase{U'\u20AC', true},
                                         EncodableCase{U'\u00A0', true}, EncodableCase{U'\u00A1', false},
                                         EncodableCase{U'\u0080', false}, EncodableCase{U'\u2713', false},
                                         EncodableCase{U'\uFFFD', false}, EncodableCase{U'\U0001F600', false},
                                         EncodableCase{char32_t{0x110000}, false}));

} // namespace
