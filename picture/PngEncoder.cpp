#include "picture/PngEncoder.h"

#include "picture/RleDeflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <zlib.h>

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::uint32_t kDotsPerMetre = 3780; // 96 dots per inch, what Qt writes for a picture of its own
constexpr std::int64_t kMaxSide = std::int64_t{1} << 24;
constexpr std::size_t kMaxPaletteColours = 256;

enum : std::uint8_t { kColourTypeRgb = 2, kColourTypeIndexed = 3, kColourTypeRgba = 6 };
enum : std::uint8_t { kFilterNone = 0, kFilterUp = 2 };

void PutU32(std::string &out, std::uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

std::uint32_t Crc(const char *data, std::size_t size)
{
    return static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef *>(data), size));
}

void PutChunk(std::string &out, std::string_view type, std::string_view data)
{
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type);
    out.append(data);
    PutU32(out, Crc(out.data() + start, out.size() - start));
}

bool IsKeyword(std::string_view key)
{
    if (key.empty() || key.size() > 79 || key.front() == ' ' || key.back() == ' ' ||
        key.find("  ") != std::string_view::npos)
        return false;
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || (byte > 126 && byte < 161))
            return false;
    }
    return true;
}

// The block's colours (the bits of mask of each word) in the order they first appear, and every pixel's
// index among them; false when there are more than a palette holds.
bool IndexColours(const PixelBlock &block, std::uint32_t mask, std::vector<std::uint32_t> &palette,
                  std::vector<std::uint8_t> &indices)
{
    // Open addressing, a quarter full at most.
    constexpr std::size_t kSlots = 1024;
    std::array<std::uint32_t, kSlots> keys{};
    std::array<bool, kSlots> used{};
    std::array<std::uint8_t, kSlots> values{};
    indices.resize(static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height));
    std::uint8_t *index = indices.data();
    bool haveLast = false;
    std::uint32_t last = 0;
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < block.height; ++y) {
        const std::uint32_t *row = block.first + static_cast<std::ptrdiff_t>(y) * block.wordsPerLine;
        for (int x = 0; x < block.width; ++x) {
            const std::uint32_t colour = row[x] & mask;
            // Pictures are made of runs, so most pixels are the colour of the one before.
            if (!haveLast || colour != last) {
                std::size_t slot = ((colour * 0x9E3779B1u) >> 22) & (kSlots - 1);
                while (used[slot] && keys[slot] != colour)
                    slot = (slot + 1) & (kSlots - 1);
                if (!used[slot]) {
                    if (palette.size() == kMaxPaletteColours)
                        return false;
                    used[slot] = true;
                    keys[slot] = colour;
                    values[slot] = static_cast<std::uint8_t>(palette.size());
                    palette.push_back(colour);
                }
                haveLast = true;
                last = colour;
                lastIndex = values[slot];
            }
            *index++ = lastIndex;
        }
    }
    return true;
}

// The adler32 sum of the data followed by `zeros` zero bytes: a zero adds nothing to the first sum and
// the first sum to the second, so a run of them costs one multiplication.
std::uint32_t AdlerWithZeros(std::uint32_t adler, std::size_t zeros)
{
    constexpr std::uint64_t kModulus = 65521;
    const std::uint64_t a = adler & 0xFFFFu;
    const std::uint64_t b = ((adler >> 16) + (zeros % kModulus) * a) % kModulus;
    return static_cast<std::uint32_t>(b << 16 | a);
}

// The picture's data deflated straight into the file after an IDAT chunk's header, with run-length
// matching, all a picture of flat regions and repeated rows needs, and the fastest: zlib's bytes for
// that (RleDeflate), between the zlib header and the adler32 sum that zlib itself would write. The sum
// is kept here, where a repeated row's zeros cost nothing.
class IdatStream
{
public:
    explicit IdatStream(std::string &out) : deflater(out)
    {
        // The header zlib writes: deflate with a window of 2^15, and a level flag of 0 for the fastest
        // level and for run-length matching, its check bits making it a multiple of 31.
        unsigned header = (Z_DEFLATED + ((kWindowBits - 8) << 4)) << 8;
        header += 31 - header % 31;
        out += static_cast<char>(header >> 8);
        out += static_cast<char>(header);
    }

    void Write(const std::uint8_t *data, std::size_t size)
    {
        adler = static_cast<std::uint32_t>(adler32_z(adler, data, size));
        if (size > 0)
            deflater.Write(data, size);
    }
    // A row that is its filter byte and zeros.
    void WriteZeroRow(const std::uint8_t *data, std::size_t size)
    {
        adler = AdlerWithZeros(static_cast<std::uint32_t>(adler32_z(adler, data, 1)), size - 1);
        deflater.Write(data, size);
    }
    // Ends the stream and leaves `out` ending with it.
    void Finish(std::string &out)
    {
        deflater.Finish();
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>(adler >> shift);
    }

private:
    static constexpr int kWindowBits = 15;

    RleDeflate deflater;
    std::uint32_t adler = 1;
};

bool SameRow(const PixelBlock &block, int y, std::uint32_t mask)
{
    const std::uint32_t *row = block.first + static_cast<std::ptrdiff_t>(y) * block.wordsPerLine;
    for (int x = 0; x < block.width; ++x)
        if (((row[x] ^ row[x - block.wordsPerLine]) & mask) != 0)
            return false;
    return true;
}

// The rows of an indexed picture: a new row unfiltered, so that its runs stay runs; a repeated row as
// its difference to the one above.
void WriteIndexedRows(IdatStream &idat, const PixelBlock &block, int scale,
                      const std::vector<std::uint8_t> &indices)
{
    const std::size_t rowBytes = static_cast<std::size_t>(block.width) * static_cast<std::size_t>(scale);
    std::vector<std::uint8_t> row(rowBytes + 1);
    std::vector<std::uint8_t> repeated(rowBytes + 1, 0);
    row[0] = kFilterNone;
    repeated[0] = kFilterUp;
    const std::size_t pixelsPerRow = static_cast<std::size_t>(block.width);
    for (int y = 0; y < block.height; ++y) {
        const std::uint8_t *source = indices.data() + static_cast<std::size_t>(y) * pixelsPerRow;
        const bool repeats = y > 0 && std::memcmp(source, source - pixelsPerRow, pixelsPerRow) == 0;
        if (repeats) {
            idat.WriteZeroRow(repeated.data(), repeated.size());
        } else {
            std::uint8_t *at = row.data() + 1;
            for (std::size_t x = 0; x < pixelsPerRow; ++x, at += scale)
                std::memset(at, source[x], static_cast<std::size_t>(scale));
            idat.Write(row.data(), row.size());
        }
        for (int copy = 1; copy < scale; ++copy)
            idat.WriteZeroRow(repeated.data(), repeated.size());
    }
}

// The rows of an RGB or RGBA picture, every one filtered by its difference to the row above.
void WriteRgbRows(IdatStream &idat, const PixelBlock &block, int scale, bool alpha)
{
    const std::size_t channels = alpha ? 4 : 3;
    const std::uint32_t mask = alpha ? 0xFFFFFFFFu : 0xFFFFFFu;
    const std::size_t rowBytes =
        static_cast<std::size_t>(block.width) * static_cast<std::size_t>(scale) * channels;
    std::vector<std::uint8_t> above(rowBytes, 0), current(rowBytes), row(rowBytes + 1);
    std::vector<std::uint8_t> repeated(rowBytes + 1, 0);
    row[0] = kFilterUp;
    repeated[0] = kFilterUp;
    for (int y = 0; y < block.height; ++y) {
        if (y > 0 && SameRow(block, y, mask)) {
            for (int copy = 0; copy < scale; ++copy)
                idat.WriteZeroRow(repeated.data(), repeated.size());
            continue;
        }
        const std::uint32_t *source = block.first + static_cast<std::ptrdiff_t>(y) * block.wordsPerLine;
        std::uint8_t *at = current.data();
        for (int x = 0; x < block.width; ++x) {
            const std::uint32_t pixel = source[x];
            for (int copy = 0; copy < scale; ++copy) {
                *at++ = static_cast<std::uint8_t>(pixel >> 16);
                *at++ = static_cast<std::uint8_t>(pixel >> 8);
                *at++ = static_cast<std::uint8_t>(pixel);
                if (alpha)
                    *at++ = static_cast<std::uint8_t>(pixel >> 24);
            }
        }
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i + 1] = static_cast<std::uint8_t>(current[i] - above[i]);
        above.swap(current);
        idat.Write(row.data(), row.size());
        for (int copy = 1; copy < scale; ++copy)
            idat.WriteZeroRow(repeated.data(), repeated.size());
    }
}

} // namespace

std::string EncodePng(const PixelBlock &block, int scale, const std::vector<PictureText> &texts,
                      const PngOptions &options)
{
    if (block.first == nullptr || block.width <= 0 || block.height <= 0 || block.wordsPerLine < block.width ||
        scale < 1 || std::int64_t{block.width} * scale > kMaxSide ||
        std::int64_t{block.height} * scale > kMaxSide)
        return {};
    for (const PictureText &text : texts)
        if (!IsKeyword(text.key) || text.value.find('\0') != std::string::npos)
            return {};

    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
    const std::uint32_t mask = options.alpha ? 0xFFFFFFFFu : 0xFFFFFFu;
    const bool indexed = options.palette && IndexColours(block, mask, palette, indices);

    std::string out(kSignature);
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(block.width * scale));
    PutU32(header, static_cast<std::uint32_t>(block.height * scale));
    header += static_cast<char>(8); // bits per sample, or per palette index
    header += static_cast<char>(indexed         ? kColourTypeIndexed
                                : options.alpha ? kColourTypeRgba
                                                : kColourTypeRgb);
    header.append(3, '\0'); // deflate, adaptive filters, not interlaced
    PutChunk(out, "IHDR", header);
    if (indexed) {
        std::string colours;
        for (const std::uint32_t c : palette) {
            colours += static_cast<char>(c >> 16);
            colours += static_cast<char>(c >> 8);
            colours += static_cast<char>(c);
        }
        PutChunk(out, "PLTE", colours);
        // The alphas of the palette up to its last entry that is not opaque; the rest are opaque.
        std::string alphas;
        for (const std::uint32_t c : palette)
            alphas += static_cast<char>(options.alpha ? c >> 24 : 0xFF);
        while (!alphas.empty() && static_cast<unsigned char>(alphas.back()) == 0xFF)
            alphas.pop_back();
        if (!alphas.empty())
            PutChunk(out, "tRNS", alphas);
    }
    std::string resolution;
    PutU32(resolution, kDotsPerMetre);
    PutU32(resolution, kDotsPerMetre);
    resolution += '\1'; // per metre
    PutChunk(out, "pHYs", resolution);
    for (const PictureText &text : texts)
        PutChunk(out, "tEXt", text.key + '\0' + text.value);

    // The chunk's length is known once the data is written after it.
    const std::size_t idatStart = out.size();
    PutU32(out, 0);
    out.append("IDAT");
    {
        IdatStream idat(out);
        if (indexed)
            WriteIndexedRows(idat, block, scale, indices);
        else
            WriteRgbRows(idat, block, scale, options.alpha);
        idat.Finish(out);
    }
    const std::size_t dataSize = out.size() - idatStart - 8;
    if (dataSize > 0x7FFFFFFFu)
        return {};
    for (int i = 0; i < 4; ++i)
        out[idatStart + static_cast<std::size_t>(i)] = static_cast<char>(dataSize >> (24 - 8 * i));
    PutU32(out, Crc(out.data() + idatStart + 4, dataSize + 4));
    PutChunk(out, "IEND", {});
    return out;
}
