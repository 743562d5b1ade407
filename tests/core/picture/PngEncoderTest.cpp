#include "picture/PngEncoder.h"

#include "support/PngReader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// A block of pixels with a wider line than its width, the words past the width never to be read.
struct Block {
    int width;
    int height;
    int wordsPerLine;
    std::vector<std::uint32_t> words;

    Block(int width, int height, int margin = 3)
        : width(width), height(height), wordsPerLine(width + margin),
          words(static_cast<std::size_t>(wordsPerLine) * static_cast<std::size_t>(height), 0xFF123456u)
    {
    }
    std::uint32_t &At(int x, int y) { return words[static_cast<std::size_t>(y * wordsPerLine + x)]; }
    PixelBlock View() const { return {words.data(), width, height, wordsPerLine}; }
};

// A picture like the canopy's: flat regions of a few colours, a line across them, rows that repeat.
Block FewColours(int width, int height)
{
    Block b(width, height);
    const std::uint32_t colours[] = {0xFFF0F0F0u, 0xFF000000u, 0xFFFFFFFFu, 0xFFD70018u, 0xFF0037EFu};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.At(x, y) = x == y ? colours[1] : colours[(x / 5 + y / 3) % 5];
    return b;
}

// Every pixel its own colour, more than a palette holds; the top byte varies and must not matter.
Block ManyColours(int width, int height)
{
    Block b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.At(x, y) =
                static_cast<std::uint32_t>(x * 0x010305 + y * 0x070B0D) ^ (y % 2 ? 0x7F000000u : 0xFF000000u);
    return b;
}

// Where the decoded picture differs from the block enlarged, or empty.
std::string Mismatch(const PngPicture &png, Block &block, int scale)
{
    if (png.width != block.width * scale || png.height != block.height * scale)
        return "the picture is " + std::to_string(png.width) + " x " + std::to_string(png.height);
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const std::uint32_t expected = block.At(x / scale, y / scale) & 0xFFFFFFu;
            if (png.pixels[static_cast<std::size_t>(y * png.width + x)] != expected)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
        }
    return {};
}

std::vector<std::string> ChunkTypes(const PngPicture &png)
{
    std::vector<std::string> types;
    for (const PngChunk &chunk : png.chunks)
        types.push_back(chunk.type);
    return types;
}

const std::vector<PictureText> kTexts{{"Canopy", "7-cell canopy"}, {"Panels", "  Top:\n1T: RED\n2T: WHT"}};

struct Case {
    const char *name;
    int width, height, scale;
    bool many;
    bool palette;
    int colourType;
};

class PngEncoderRoundTrip : public testing::TestWithParam<Case>
{
};

TEST_P(PngEncoderRoundTrip, DecodesToTheBlockEnlargedWithItsTextsInPlace)
{
    const Case &c = GetParam();
    Block block = c.many ? ManyColours(c.width, c.height) : FewColours(c.width, c.height);
    const std::string file = EncodePng(block.View(), c.scale, kTexts, PngOptions{c.palette});
    const PngPicture png = ReadPng(file);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.colourType, c.colourType);
    const std::string mismatch = Mismatch(png, block, c.scale);
    EXPECT_EQ(mismatch, "");

    std::vector<std::string> expected{"IHDR"};
    if (c.colourType == 3)
        expected.push_back("PLTE");
    expected.insert(expected.end(), {"pHYs", "tEXt", "tEXt", "IDAT", "IEND"});
    EXPECT_EQ(ChunkTypes(png), expected);
    ASSERT_EQ(png.texts.size(), kTexts.size());
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        EXPECT_EQ(png.texts[i].first, kTexts[i].key);
        EXPECT_EQ(png.texts[i].second, kTexts[i].value);
    }
    const auto resolution = std::find_if(png.chunks.begin(), png.chunks.end(),
                                         [](const PngChunk &chunk) { return chunk.type == "pHYs"; });
    ASSERT_NE(resolution, png.chunks.end());
    EXPECT_EQ(resolution->data, std::string("\0\0\x0e\xc4\0\0\x0e\xc4\x01", 9));

    // A row that repeats the one above is all zeros after its filter: every copy of an enlarged row.
    for (int y = 0; y < png.height; ++y) {
        if (y % c.scale != 0) {
            EXPECT_EQ(png.filters[static_cast<std::size_t>(y)], 2) << "row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngEncoderRoundTrip,
                         testing::Values(Case{"FewColoursAtScale4", 53, 21, 4, false, true, 3},
                                         Case{"FewColoursAtScale1", 53, 21, 1, false, true, 3},
                                         Case{"OnePixel", 1, 1, 3, false, true, 3},
                                         Case{"FewColoursAsRgb", 40, 17, 2, false, false, 2},
                                         Case{"ManyColoursFallBackToRgb", 37, 29, 4, true, true, 2},
                                         Case{"ManyColoursAtScale1", 37, 29, 1, true, true, 2}),
                         [](const testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

TEST(PngEncoder, APaletteHoldsUpTo256ColoursInTheOrderTheyAppear)
{
    for (const int colours : {1, 2, 255, 256, 257}) {
        Block block(colours, 2);
        for (int x = 0; x < colours; ++x) {
            block.At(x, 0) = 0xFF000000u | static_cast<std::uint32_t>((colours - x) * 0x010101);
            block.At(x, 1) = block.At(0, 0);
        }
        const PngPicture png = ReadPng(EncodePng(block.View(), 2, {}));
        ASSERT_EQ(png.error, "") << colours;
        EXPECT_EQ(Mismatch(png, block, 2), "") << colours;
        if (colours <= 256) {
            EXPECT_EQ(png.colourType, 3) << colours;
            ASSERT_EQ(png.palette.size(), static_cast<std::size_t>(colours));
            for (int x = 0; x < colours; ++x)
                EXPECT_EQ(png.palette[static_cast<std::size_t>(x)], block.At(x, 0) & 0xFFFFFFu) << x;
        } else {
            EXPECT_EQ(png.colourType, 2);
            EXPECT_TRUE(png.palette.empty());
        }
    }
}

// With alpha, the top byte of each word is the pixel's alpha: a few colours stay indexed with a tRNS
// chunk, more become RGBA; a colour at two alphas is two colours.
struct AlphaCase {
    const char *name;
    bool many;
    bool palette;
    int colourType;
};

class PngEncoderAlpha : public testing::TestWithParam<AlphaCase>
{
};

TEST_P(PngEncoderAlpha, KeepsEveryPixelsAlpha)
{
    const AlphaCase &c = GetParam();
    Block block = c.many ? ManyColours(41, 23) : FewColours(41, 23);
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x) {
            std::uint32_t &word = block.At(x, y);
            // Transparent all round, half-transparent in a band, opaque in the middle; the transparent
            // ones keep their own colour, which a reader may show or not.
            const bool edge = x < 3 || y < 2 || x >= block.width - 3 || y >= block.height - 2;
            const std::uint32_t alpha = edge ? 0x00 : (x < 8 ? 0x80 : 0xFF);
            word = (word & 0xFFFFFFu) | alpha << 24;
        }
    const std::string file = EncodePng(block.View(), 2, kTexts, PngOptions{c.palette, true});
    const PngPicture png = ReadPng(file);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.colourType, c.colourType);
    EXPECT_EQ(Mismatch(png, block, 2), "");
    ASSERT_EQ(png.alphas.size(), png.pixels.size());
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            ASSERT_EQ(png.alphas[static_cast<std::size_t>(y * png.width + x)], block.At(x / 2, y / 2) >> 24)
                << x << ", " << y;
    std::vector<std::string> expected{"IHDR"};
    if (c.colourType == 3)
        expected.insert(expected.end(), {"PLTE", "tRNS"});
    expected.insert(expected.end(), {"pHYs", "tEXt", "tEXt", "IDAT", "IEND"});
    EXPECT_EQ(ChunkTypes(png), expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngEncoderAlpha,
                         testing::Values(AlphaCase{"FewColoursIndexed", false, true, 3},
                                         AlphaCase{"FewColoursAsRgba", false, false, 6},
                                         AlphaCase{"ManyColoursFallBackToRgba", true, true, 6}),
                         [](const testing::TestParamInfo<AlphaCase> &info) {
                             return std::string(info.param.name);
                         });

// An opaque picture asked for alpha has no tRNS chunk: nothing in it is transparent.
TEST(PngEncoder, AnOpaquePictureWithAlphaHasNoTransparency)
{
    Block block = FewColours(20, 10);
    const PngPicture png = ReadPng(EncodePng(block.View(), 1, {}, PngOptions{true, true}));
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.colourType, 3);
    EXPECT_EQ(ChunkTypes(png), (std::vector<std::string>{"IHDR", "PLTE", "pHYs", "IDAT", "IEND"}));
}

TEST(PngEncoder, EveryChunkCarriesTheCrcOfItsTypeAndData)
{
    Block block = FewColours(20, 10);
    const std::string file = EncodePng(block.View(), 4, kTexts);
    ASSERT_EQ(ReadPng(file).error, "");
    // One bit changed anywhere after the signature breaks the CRC of the chunk that holds it, or the
    // length that finds the next one.
    for (std::size_t at = 8; at < file.size(); at += 7) {
        std::string broken = file;
        broken[at] = static_cast<char>(broken[at] ^ 0x10);
        EXPECT_NE(ReadPng(broken).error, "") << "byte " << at;
    }
}

TEST(PngEncoder, TheHeaderNamesTheEnlargedSizeAndTheKindOfPicture)
{
    Block block = FewColours(300, 7);
    const PngPicture png = ReadPng(EncodePng(block.View(), 3, {}));
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.chunks.front().data, std::string("\0\0\x03\x84\0\0\0\x15\x08\x03\0\0\0", 13));
}

TEST(PngEncoder, RefusesWhatNoPngFileCanHold)
{
    Block block = FewColours(8, 8);
    const PixelBlock good = block.View();
    EXPECT_FALSE(EncodePng(good, 1, {}).empty());
    EXPECT_TRUE(EncodePng(good, 0, {}).empty());
    EXPECT_TRUE(EncodePng(good, -2, {}).empty());
    EXPECT_TRUE(EncodePng({good.first, 0, 8, 8}, 1, {}).empty());
    EXPECT_TRUE(EncodePng({good.first, 8, 0, 8}, 1, {}).empty());
    EXPECT_TRUE(EncodePng({nullptr, 8, 8, 8}, 1, {}).empty());
    EXPECT_TRUE(EncodePng({good.first, 8, 8, 7}, 1, {}).empty());
    EXPECT_TRUE(EncodePng(good, 1 << 22, {}).empty());

    const std::string longest(79, 'k');
    EXPECT_FALSE(
        EncodePng(good, 1, {{longest, "v"}, {"Key with spaces", ""}, {"\xe9t\xe9", "\xff"}}).empty());
    for (const std::string &key :
         {std::string(), longest + "k", std::string(" Canopy"), std::string("Canopy "),
          std::string("Two  spaces"), std::string("Tab\there"), std::string("\x85"),
          std::string("Zero\0byte", 9)})
        EXPECT_TRUE(EncodePng(good, 1, {{key, "v"}}).empty()) << key;
    EXPECT_TRUE(EncodePng(good, 1, {{"Panels", std::string("a\0b", 3)}}).empty());
}

// zlib's own stream of the same rows, made in one call with the encoder's settings.
std::string ZlibStream(const std::string &rows)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return {};
    std::string out(deflateBound(&z, static_cast<uLong>(rows.size())), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(rows.data()));
    z.avail_in = static_cast<uInt>(rows.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(done ? z.total_out : 0);
    deflateEnd(&z);
    return out;
}

// The picture's data is byte for byte what zlib makes of its filtered rows, its header and its adler32
// sum included, however many zero rows an enlargement adds (at 16 they pass the deflate window).
TEST(PngEncoder, TheDataIsZlibsOwnStreamOfTheRows)
{
    struct Picture {
        Block block;
        int scale;
        bool alpha;
    };
    const std::vector<Picture> pictures = {
        {FewColours(53, 21), 1, false},  {FewColours(53, 21), 4, true},  {FewColours(300, 40), 16, true},
        {ManyColours(37, 29), 4, false}, {ManyColours(37, 29), 7, true}, {FewColours(1, 1), 3, false},
    };
    for (const Picture &picture : pictures) {
        const std::string file =
            EncodePng(picture.block.View(), picture.scale, kTexts, {true, picture.alpha});
        const PngPicture png = ReadPng(file);
        ASSERT_EQ(png.error, "");
        std::string idat;
        for (const PngChunk &chunk : png.chunks)
            if (chunk.type == "IDAT")
                idat += chunk.data;
        std::string rows;
        ASSERT_TRUE(PngInflate(idat, rows));
        EXPECT_EQ(idat, ZlibStream(rows))
            << picture.block.width << " x " << picture.block.height << " at " << picture.scale;
    }
}

} // namespace
