/*
 * Enciphers sample texts with OpenSSL's DES, hands them to DecipherAboutTexts and compares what
 * arrives in the buffers aboutText1, aboutText2 and aboutText3. The cipher texts are 24, 32 and 16
 * bytes long, that is three, four and two DES blocks, while each buffer holds 64 bytes. The
 * buffers are shared by all the tests, so each test that reads them deciphers first and checks the
 * bytes behind the text too, where remains of an earlier run would show. One test runs the stored
 * resource files through MakeAboutCipherData, and the last checks which file sizes that function
 * accepts.
 */
#include "about/AboutTexts.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <openssl/des.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Splits the number with its highest byte first, so 0x0123456789ABCDEF becomes 01 23 45 and so on,
// the byte order in which DES keys and blocks are usually written.
Bytes block(std::uint64_t value)
{
    Bytes out(8);
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<unsigned char>(value >> (56 - 8 * i));
    }
    return out;
}

Bytes repeat(const Bytes &eight, std::size_t blocks)
{
    Bytes out;
    for (std::size_t i = 0; i < blocks; ++i) {
        out.insert(out.end(), eight.begin(), eight.end());
    }
    return out;
}

// Independent of the code under test: the enciphering direction, as the data generator uses it.
Bytes encipher(const Bytes &key, const Bytes &plain)
{
    DES_cblock k;
    std::memcpy(k, key.data(), 8);
    DES_key_schedule schedule;
    // The checking variant refuses keys with bytes of even parity, and several keys here have
    // them: 0x5A has four bits set.
    DES_set_key_unchecked(&k, &schedule);
    Bytes out(plain.size());
    // Each block is enciphered by itself, without chaining. The size must be a multiple of 8, or
    // the last copy would read past the end of the plain text.
    for (std::size_t offset = 0; offset < plain.size(); offset += 8) {
        DES_cblock in;
        DES_cblock result;
        std::memcpy(in, plain.data() + offset, 8);
        DES_ecb_encrypt(&in, &result, &schedule, DES_ENCRYPT);
        std::memcpy(out.data() + offset, result, 8);
    }
    return out;
}

// Fills up with zeros behind the text. The text must not be longer than size, since the copy goes
// by the text's length; at equal length no zero follows it.
Bytes padded(const std::string &text, std::size_t size)
{
    Bytes out(size, 0);
    std::memcpy(out.data(), text.data(), text.size());
    return out;
}

// The lengths copied are those of the destination fields, so every argument must hold at least as
// many bytes as its field.
AboutCipherData makeData(const Bytes &key, const Bytes &text1, const Bytes &text2, const Bytes &text3)
{
    AboutCipherData data{};
    std::memcpy(data.key, key.data(), sizeof data.key);
    std::memcpy(data.text1, text1.data(), sizeof data.text1);
    std::memcpy(data.text2, text2.data(), sizeof data.text2);
    std::memcpy(data.text3, text3.data(), sizeof data.text3);
    return data;
}

// Takes all 64 bytes, so a comparison covers the tail as well; the array reference makes the
// compiler reject a buffer of any other size.
Bytes buffer(const unsigned char (&text)[64])
{
    return Bytes(std::begin(text), std::end(text));
}

Bytes prefix(const unsigned char (&text)[64], std::size_t size)
{
    return Bytes(text, text + size);
}

bool zeroFrom(const unsigned char (&text)[64], std::size_t from)
{
    for (std::size_t i = from; i < 64; ++i) {
        if (text[i] != 0) {
            return false;
        }
    }
    return true;
}

// A file that cannot be opened gives an empty string, which MakeAboutCipherData turns down, so the
// calling test fails at its has_value check.
std::string readFile(const std::string &name)
{
    std::ifstream file(std::string(TOVRILA_RESOURCES_DIR) + "/about/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

struct KnownAnswer {
    const char *name;
    std::uint64_t key;
    std::uint64_t plain;
    std::uint64_t cipher;
};

// Published single-DES answers; the last two use a weak key and a key whose parity bits are all wrong,
// which only an unchecked key schedule accepts.
const std::array<KnownAnswer, 4> kKnownAnswers{{
    {"textbook", 0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
    {"zero cipher block", 0x0E329232EA6D0D73, 0x8787878787878787, 0x0000000000000000},
    {"weak key", 0x0101010101010101, 0x8000000000000000, 0x95F8A5E5DD31D900},
    {"bad parity", 0x123556789ABDDEF0, 0x0123456789ABCDEF, 0x85E813540F0AB405},
}};

// Filling every text with one repeated cipher block also proves that blocks are deciphered
// independently: with chaining, equal cipher blocks would not all give the same plain block.
TEST(DecipherAboutTexts, KnownAnswersInEveryBlockOfEveryText)
{
    for (const KnownAnswer &answer : kKnownAnswers) {
        SCOPED_TRACE(answer.name);
        const Bytes cipher = block(answer.cipher);
        const AboutCipherData data =
            makeData(block(answer.key), repeat(cipher, 3), repeat(cipher, 4), repeat(cipher, 2));

        EXPECT_EQ(DecipherAboutTexts(data), 0);

        // The plain blocks must fill exactly the length of the cipher text, and the rest of each
        // 64-byte buffer must be zero.
        const Bytes plain = block(answer.plain);
        EXPECT_EQ(prefix(aboutText1, 24), repeat(plain, 3));
        EXPECT_EQ(prefix(aboutText2, 32), repeat(plain, 4));
        EXPECT_EQ(prefix(aboutText3, 16), repeat(plain, 2));
        EXPECT_TRUE(zeroFrom(aboutText1, 24));
        EXPECT_TRUE(zeroFrom(aboutText2, 32));
        EXPECT_TRUE(zeroFrom(aboutText3, 16));
    }
}

// Uses nine different blocks, so that a block written to the wrong offset or the wrong text shows
// up, which the repeated blocks of the known answers cannot reveal.
TEST(DecipherAboutTexts, EachBlockLandsAtItsOwnOffsetOfItsOwnText)
{
    const Bytes key = block(0x4A6918FF6531CE00);
    Bytes plain1, plain2, plain3;
    for (std::uint64_t i = 0; i < 9; ++i) {
        // Blocks 0 to 2 go to the first text, 3 to 6 to the second, 7 and 8 to the third.
        Bytes &target = i < 3 ? plain1 : i < 7 ? plain2 : plain3;
        // Each step raises all eight bytes by one: block 3 is 13 14 15 up to 1A. The highest byte
        // reached is 1F, so no carry disturbs the pattern.
        const Bytes b = block(0x1011121314151617 + i * 0x0101010101010101);
        target.insert(target.end(), b.begin(), b.end());
    }

    DecipherAboutTexts(makeData(key, encipher(key, plain1), encipher(key, plain2), encipher(key, plain3)));

    EXPECT_EQ(prefix(aboutText1, 24), plain1);
    EXPECT_EQ(prefix(aboutText2, 32), plain2);
    EXPECT_EQ(prefix(aboutText3, 16), plain3);
}

TEST(DecipherAboutTexts, StoredTextsDecipherToTheirWindows1251Bytes)
{
    const std::optional<AboutCipherData> data = MakeAboutCipherData(
        readFile("about.key"), readFile("text1.des"), readFile("text2.des"), readFile("text3.des"));
    // Has to be an ASSERT: the test must stop here rather than dereference an empty optional.
    ASSERT_TRUE(data.has_value());

    DecipherAboutTexts(*data);

    // "Цвета ткани купола перед заказом" in Windows-1251.
    const std::string text2 = "\xD6\xE2\xE5\xF2\xE0 \xF2\xEA\xE0\xED\xE8 \xEA\xF3\xEF\xEE\xEB\xE0 "
                              "\xEF\xE5\xF0\xE5\xE4 \xE7\xE0\xEA\xE0\xE7\xEE\xEC";
    // The second text is 32 bytes long and the third 16, so both fill their blocks completely; the
    // zeros behind them must come from the buffer, not from the deciphered data.
    EXPECT_EQ(buffer(aboutText1), padded("Tovrila 1.0", 64));
    EXPECT_EQ(buffer(aboutText2), padded(text2, 64));
    EXPECT_EQ(buffer(aboutText3), padded("(c) 2026 Tovrila", 64));
}

// The three texts have exactly 24, 32 and 16 characters, so the deciphered bytes contain no
// terminator.
TEST(DecipherAboutTexts, TextWithoutZeroEndsRightAfterItsBlocks)
{
    const Bytes key = block(0x5A5AC3C30F0FF0F0);
    const std::string full1 = "ABCDEFGHIJKLMNOPQRSTUVWX";
    const std::string full2 = "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                              "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF";
    const std::string full3 = "0123456789abcdef";

    DecipherAboutTexts(makeData(key, encipher(key, padded(full1, 24)), encipher(key, padded(full2, 32)),
                                encipher(key, padded(full3, 16))));

    // This string constructor reads up to the first zero byte, so equality shows that the
    // terminator stands directly behind the last block.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(aboutText1)), full1);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(aboutText2)), full2);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(aboutText3)), full3);
    EXPECT_TRUE(zeroFrom(aboutText1, 24));
    EXPECT_TRUE(zeroFrom(aboutText2, 32));
    EXPECT_TRUE(zeroFrom(aboutText3, 16));
}

TEST(DecipherAboutTexts, DecipheringAgainGivesTheSameBytes)
{
    const Bytes key = block(0x0123456789ABCDEF);
    const AboutCipherData data =
        makeData(key, encipher(key, padded("first", 24)), encipher(key, padded("second", 32)),
                 encipher(key, padded("third", 16)));

    DecipherAboutTexts(data);
    const Bytes once1 = buffer(aboutText1), once2 = buffer(aboutText2), once3 = buffer(aboutText3);
    // The second run starts with filled buffers; its result must depend on the data alone and not
    // on what they hold.
    DecipherAboutTexts(data);

    EXPECT_EQ(buffer(aboutText1), once1);
    EXPECT_EQ(buffer(aboutText2), once2);
    EXPECT_EQ(buffer(aboutText3), once3);
    // Two equal runs could both be wrong, so the first one is also compared with the known text.
    EXPECT_EQ(once1, padded("first", 64));
}

TEST(DecipherAboutTexts, ShorterTextReplacesALongerOneCompletely)
{
    const Bytes key = block(0x0E329232EA6D0D73);
    // Puts the same text into all three fields, so it may have at most 16 characters, the size of
    // the smallest.
    const auto dataFor = [&](const std::string &text) {
        return makeData(key, encipher(key, padded(text, 24)), encipher(key, padded(text, 32)),
                        encipher(key, padded(text, 16)));
    };

    DecipherAboutTexts(dataFor("0123456789ABCDEF"));
    // Bytes 2 to 15 still hold the longer text before this call and must be zero after it.
    DecipherAboutTexts(dataFor("ab"));

    EXPECT_EQ(buffer(aboutText1), padded("ab", 64));
    EXPECT_EQ(buffer(aboutText2), padded("ab", 64));
    EXPECT_EQ(buffer(aboutText3), padded("ab", 64));
}

TEST(MakeAboutCipherData, TakesOnlyFilesOfTheExactSizes)
{
    // Each part has its own fill character, so parts that were swapped would be noticed in the
    // content checks.
    const std::string key(8, 'k'), t1(24, '1'), t2(32, '2'), t3(16, '3');
    struct Case {
        const char *name;
        std::string key, text1, text2, text3;
        bool accepted;
    };
    // Apart from the first and last, each case changes a single length. The short second text
    // loses a whole block: 24 bytes are still a multiple of eight but must be refused.
    const std::array<Case, 9> cases{{
        {"exact", key, t1, t2, t3, true},
        {"short key", key.substr(1), t1, t2, t3, false},
        {"long key", key + "k", t1, t2, t3, false},
        {"short text1", key, t1.substr(1), t2, t3, false},
        {"long text1", key, t1 + "1", t2, t3, false},
        {"short text2", key, t1, t2.substr(8), t3, false},
        {"long text2", key, t1, t2 + "2", t3, false},
        {"short text3", key, t1, t2, t3.substr(1), false},
        {"empty", "", "", "", "", false},
    }};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AboutCipherData> data = MakeAboutCipherData(c.key, c.text1, c.text2, c.text3);
        ASSERT_EQ(data.has_value(), c.accepted);
        // Reached with a value only in the accepted case, because the ASSERT above ends the test
        // on any mismatch.
        if (data) {
            // The length is passed explicitly because the fields are filled to the last byte and
            // have no terminator.
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(data->key), 8), c.key);
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(data->text1), 24), c.text1);
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(data->text2), 32), c.text2);
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(data->text3), 16), c.text3);
        }
    }
}

} // namespace
