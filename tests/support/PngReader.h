#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zlib.h>

// A plain reader of the PNG files the program writes (8 bits per sample, RGB, RGBA or indexed with or
// without tRNS, not interlaced), written from the format's definition and apart from the encoder, so that
// tests hold the encoder's files against it: every chunk's CRC computed bit by bit, the data inflated by
// zlib, all five row filters undone.
struct PngChunk {
    std::string type;
    std::string data;
};

struct PngPicture {
    std::string error; // empty when the file was read
    std::vector<PngChunk> chunks;
    int width = 0;
    int height = 0;
    int colourType = -1;
    int bitDepth = 0;
    std::vector<std::uint32_t> palette;
    std::vector<std::pair<std::string, std::string>> texts; // the tEXt chunks in file order
    std::vector<int> filters;                               // each row's filter type
    std::vector<std::uint32_t> pixels;                      // 0x00RRGGBB, row after row
    std::vector<std::uint8_t> alphas;                       // each pixel's alpha, 255 when opaque
};

// Takes the bits lowest first, with the polynomial in its reversed form. 0u - (crc & 1u) is all
// ones when the low bit is set and zero otherwise, so the polynomial is mixed in without a branch.
// The four bytes "IEND" give 0xAE426082.
inline std::uint32_t PngCrcBitByBit(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// PNG numbers have their highest byte first: 00 00 01 00 is 256. The caller makes sure that four
// bytes are there.
inline std::uint32_t PngU32(std::string_view bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

inline bool PngInflate(const std::string &in, std::string &out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    char buffer[65536];
    int result = Z_OK;
    // Each round empties the buffer into `out`. Data that ends too early gives Z_BUF_ERROR once no
    // progress is possible, which leaves the loop and makes the result false.
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    // All the data makes one stream, and nothing follows it.
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

inline PngPicture ReadPng(std::string_view file)
{
    PngPicture png;
    const auto fail = [&](std::string why) {
        png.error = std::move(why);
        return png;
    };
    if (file.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8))
        return fail("no PNG signature");
    std::string compressed;
    std::string paletteAlphas;
    for (std::size_t at = 8; at < file.size();) {
        if (file.size() - at < 12)
            return fail("a chunk runs past the end");
        const std::uint32_t length = PngU32(file, at);
        if (length > file.size() - at - 12)
            return fail("a chunk runs past the end");
        const std::string_view typeAndData = file.substr(at + 4, 4 + length);
        if (PngCrcBitByBit(typeAndData) != PngU32(file, at + 8 + length))
            return fail("wrong CRC in " + std::string(typeAndData.substr(0, 4)));
        PngChunk chunk{std::string(typeAndData.substr(0, 4)), std::string(typeAndData.substr(4))};
        if (chunk.type == "IDAT")
            compressed += chunk.data;
        if (chunk.type == "tEXt") {
            const std::size_t zero = chunk.data.find('\0');
            if (zero == std::string::npos)
                return fail("a tEXt chunk without its zero byte");
            png.texts.emplace_back(chunk.data.substr(0, zero), chunk.data.substr(zero + 1));
        }
        if (chunk.type == "PLTE") {
            if (chunk.data.size() % 3 != 0)
                return fail("a palette not made of triples");
            for (std::size_t i = 0; i < chunk.data.size(); i += 3)
                png.palette.push_back(
                    static_cast<std::uint32_t>(static_cast<unsigned char>(chunk.data[i]) << 16 |
                                               static_cast<unsigned char>(chunk.data[i + 1]) << 8 |
                                               static_cast<unsigned char>(chunk.data[i + 2])));
        }
        if (chunk.type == "tRNS")
            paletteAlphas = chunk.data;
        png.chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    if (png.chunks.empty() || png.chunks.front().type != "IHDR" || png.chunks.front().data.size() != 13)
        return fail("IHDR is not the first chunk");
    if (png.chunks.back().type != "IEND" || !png.chunks.back().data.empty())
        return fail("IEND is not the last chunk");
    const std::string &header = png.chunks.front().data;
    png.width = static_cast<int>(PngU32(header, 0));
    png.height = static_cast<int>(PngU32(header, 4));
    png.bitDepth = static_cast<unsigned char>(header[8]);
    png.colourType = static_cast<unsigned char>(header[9]);
    if (png.bitDepth != 8 || (png.colourType != 2 && png.colourType != 3 && png.colourType != 6) ||
        header[10] || header[11] || header[12])
        return fail("not an 8-bit RGB, RGBA or indexed picture without interlace");
    if (!paletteAlphas.empty() && (png.colourType != 3 || paletteAlphas.size() > png.palette.size()))
        return fail("a tRNS chunk that is not one alpha for each of the first palette entries");
    if (png.colourType == 3 && (png.palette.empty() || png.palette.size() > 256))
        return fail("an indexed picture without a palette of 1 to 256 colours");

    std::string raw;
    if (!PngInflate(compressed, raw))
        return fail("the data does not inflate");
    const std::size_t bpp = png.colourType == 2 ? 3 : png.colourType == 6 ? 4 : 1;
    const std::size_t rowBytes = static_cast<std::size_t>(png.width) * bpp;
    if (raw.size() != (rowBytes + 1) * static_cast<std::size_t>(png.height))
        return fail("the data holds " + std::to_string(raw.size()) + " bytes");
    std::vector<std::uint8_t> above(rowBytes, 0), row(rowBytes);
    for (int y = 0; y < png.height; ++y) {
        const char *line = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
        const int filter = static_cast<unsigned char>(line[0]);
        png.filters.push_back(filter);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
            int predictor = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                predictor = a;
                break;
            case 2:
                predictor = b;
                break;
            case 3:
                predictor = (a + b) / 2;
                break;
            case 4: {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                break;
            }
            default:
                return fail("row " + std::to_string(y) + " has filter " + std::to_string(filter));
            }
            row[i] = static_cast<std::uint8_t>(static_cast<unsigned char>(line[1 + i]) + predictor);
        }
        for (int x = 0; x < png.width; ++x) {
            if (bpp >= 3) {
                const std::size_t i = static_cast<std::size_t>(x) * bpp;
                png.pixels.push_back(static_cast<std::uint32_t>(row[i] << 16 | row[i + 1] << 8 | row[i + 2]));
                png.alphas.push_back(bpp == 4 ? row[i + 3] : 255);
            } else if (row[static_cast<std::size_t>(x)] >= png.palette.size()) {
                return fail("an index past the palette");
            } else {
                const std::uint8_t index = row[static_cast<std::size_t>(x)];
                png.pixels.push_back(png.palette[index]);
                png.alphas.push_back(
                    index < paletteAlphas.size() ? static_cast<unsigned char>(paletteAlphas[index]) : 255);
            }
        }
        above.swap(row);
    }
    return png;
}
