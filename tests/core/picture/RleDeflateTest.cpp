#include "picture/RleDeflate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Pieces = std::vector<std::vector<std::uint8_t>>;

// What zlib makes of the pieces: each one deflate call without a flush, then Z_FINISH, with an output
// buffer that runs out now and then, as the picture's writer grows its own.
std::string Zlib(const Pieces &pieces)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE), Z_OK);
    std::string out;
    const auto run = [&](const std::vector<std::uint8_t> *piece, int flush) {
        stream.next_in = piece ? const_cast<Bytef *>(piece->data()) : nullptr;
        stream.avail_in = piece ? static_cast<uInt>(piece->size()) : 0;
        for (;;) {
            char block[4096];
            stream.next_out = reinterpret_cast<Bytef *>(block);
            stream.avail_out = sizeof block;
            const int result = deflate(&stream, flush);
            out.append(block, sizeof block - stream.avail_out);
            if (result == Z_STREAM_END)
                return;
            EXPECT_EQ(result, Z_OK);
            if (result != Z_OK || (flush == Z_NO_FLUSH && stream.avail_in == 0 && stream.avail_out != 0))
                return;
        }
    };
    for (const std::vector<std::uint8_t> &piece : pieces)
        if (!piece.empty())
            run(&piece, Z_NO_FLUSH);
    run(nullptr, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

std::string Ours(const Pieces &pieces)
{
    std::string out;
    RleDeflate deflater(out);
    for (const std::vector<std::uint8_t> &piece : pieces)
        if (!piece.empty())
            deflater.Write(piece.data(), piece.size());
    deflater.Finish();
    return out;
}

std::string Inflated(const std::string &raw)
{
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.data()));
    stream.avail_in = static_cast<uInt>(raw.size());
    std::string out;
    int result = Z_OK;
    while (result == Z_OK) {
        char block[65536];
        stream.next_out = reinterpret_cast<Bytef *>(block);
        stream.avail_out = sizeof block;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(block, sizeof block - stream.avail_out);
    }
    EXPECT_EQ(result, Z_STREAM_END);
    inflateEnd(&stream);
    return out;
}

// Rows of a picture: runs of a few values, each row followed by its repeats as a filter byte and zeros.
Pieces PictureRows(std::mt19937 &random, std::size_t rowBytes, int rows, int repeats, int values)
{
    Pieces pieces;
    for (int y = 0; y < rows; ++y) {
        std::vector<std::uint8_t> row(rowBytes + 1, 0);
        std::size_t x = 1;
        while (x < row.size()) {
            const std::size_t run = 1 + random() % 40;
            const auto value = static_cast<std::uint8_t>(random() % static_cast<unsigned>(values));
            for (std::size_t i = 0; i < run && x < row.size(); ++i)
                row[x++] = value;
        }
        pieces.push_back(row);
        std::vector<std::uint8_t> zero(rowBytes + 1, 0);
        zero[0] = 2;
        for (int r = 1; r < repeats; ++r)
            pieces.push_back(zero);
    }
    return pieces;
}

Pieces Noise(std::mt19937 &random, std::size_t pieceBytes, int count, unsigned values)
{
    Pieces pieces;
    for (int i = 0; i < count; ++i) {
        std::vector<std::uint8_t> piece(pieceBytes);
        for (std::uint8_t &b : piece)
            b = static_cast<std::uint8_t>(random() % values);
        pieces.push_back(piece);
    }
    return pieces;
}

struct Case {
    const char *name;
    Pieces (*make)(std::mt19937 &);
};

const Case kCases[] = {
    {"nothing", [](std::mt19937 &) { return Pieces{}; }},
    {"one byte", [](std::mt19937 &) { return Pieces{{7}}; }},
    {"two bytes",
     [](std::mt19937 &) {
         return Pieces{{0, 0}};
     }},
    {"three equal bytes",
     [](std::mt19937 &) {
         return Pieces{{5, 5, 5}};
     }},
    {"four equal bytes",
     [](std::mt19937 &) {
         return Pieces{{5, 5, 5, 5}};
     }},
    {"a run ending just past a match",
     [](std::mt19937 &) { return Pieces{std::vector<std::uint8_t>(262, 9)}; }},
    {"a long run in one piece",
     [](std::mt19937 &) { return Pieces{std::vector<std::uint8_t>(5'000'000, 0)}; }},
    {"a long run in single bytes",
     [](std::mt19937 &) { return Pieces(3000, std::vector<std::uint8_t>(1, 1)); }},
    {"the canopy's picture, scale 4", [](std::mt19937 &r) { return PictureRows(r, 2048, 152, 4, 12); }},
    {"picture rows, scale 1", [](std::mt19937 &r) { return PictureRows(r, 700, 400, 1, 5); }},
    {"picture rows, scale 16", [](std::mt19937 &r) { return PictureRows(r, 4096, 40, 16, 30); }},
    {"narrow rows, many blocks", [](std::mt19937 &r) { return PictureRows(r, 9, 20000, 2, 3); }},
    // Noise is stored: in blocks whose bytes are still in the window, and not in those that are not.
    {"noise in rows", [](std::mt19937 &r) { return Noise(r, 2049, 200, 256); }},
    {"noise in one piece", [](std::mt19937 &r) { return Noise(r, 300'000, 1, 256); }},
    {"noise of few values", [](std::mt19937 &r) { return Noise(r, 1000, 300, 3); }},
    {"noise in small pieces", [](std::mt19937 &r) { return Noise(r, 37, 5000, 200); }},
    {"noise and runs by turns",
     [](std::mt19937 &r) {
         Pieces pieces;
         for (int i = 0; i < 60; ++i) {
             Pieces noise = Noise(r, 1 + r() % 9000, 1, 256);
             pieces.push_back(noise.front());
             pieces.push_back(std::vector<std::uint8_t>(r() % 70000, static_cast<std::uint8_t>(r())));
         }
         return pieces;
     }},
    // Frequencies falling by the golden ratio make codes longer than a tree allows, so that zlib's
    // limit on their lengths is met; every second byte flipped, so none repeats the one before.
    {"codes past the longest",
     [](std::mt19937 &r) {
         std::vector<std::uint8_t> piece;
         for (int n = 0; n < 200000; ++n) {
             const double u = (static_cast<double>(r()) + 1.0) / 4294967296.0;
             const int k = std::min(60, static_cast<int>(std::log(u) / std::log(0.618)));
             piece.push_back(static_cast<std::uint8_t>(k ^ (n & 1 ? 0x55 : 0xAA)));
         }
         return Pieces{piece};
     }},
};

class RleDeflateTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(RleDeflateTest, MakesZlibsBytes)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::mt19937 random(seed);
        const Pieces pieces = GetParam().make(random);
        std::string whole;
        for (const std::vector<std::uint8_t> &piece : pieces)
            whole.append(piece.begin(), piece.end());
        const std::string ours = Ours(pieces);
        const std::string zlib = Zlib(pieces);
        ASSERT_EQ(ours.size(), zlib.size()) << "seed " << seed;
        ASSERT_TRUE(ours == zlib) << "seed " << seed;
        ASSERT_TRUE(Inflated(ours) == whole) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Data, RleDeflateTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
