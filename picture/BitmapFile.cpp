#include "picture/BitmapFile.h"

#include <cstdint>

BitmapFile DecodeBitmapFile(std::string_view bytes)
{
    BitmapFile file;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto size = static_cast<std::uint64_t>(bytes.size());
    const auto u16 = [&](std::uint64_t at) {
        return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8;
    };
    const auto u32 = [&](std::uint64_t at) { return u16(at) | u16(at + 2) << 16; };
    // The file header (14 bytes) and at least the 40 bytes of a BITMAPINFOHEADER.
    if (size < 54 || data[0] != 'B' || data[1] != 'M' || u32(14) < 40)
        return file;
    const std::uint64_t offset = u32(10);
    const auto width = static_cast<std::int32_t>(u32(18));
    const auto signedHeight = static_cast<std::int32_t>(u32(22));
    const std::uint32_t compression = u32(30);
    // A negative height stores the rows top down.
    const std::int64_t height = signedHeight < 0 ? -std::int64_t{signedHeight} : signedHeight;
    if (u16(26) != 1 || u16(28) != 24 || compression != 0 || width <= 0 || width > 32767 || height <= 0 ||
        height > 32767)
        return file;
    const std::uint64_t stride = (std::uint64_t(width) * 3 + 3) / 4 * 4;
    if (offset > size || stride * std::uint64_t(height) > size - offset) {
        file.result = BitmapFile::Result::CutShort;
        return file;
    }

    file.picture = RasterSurface(width, static_cast<int>(height));
    for (int y = 0; y < file.picture.Height(); ++y) {
        const std::uint64_t row = signedHeight < 0 ? std::uint64_t(y) : std::uint64_t(height - 1 - y);
        const unsigned char *in = data + offset + row * stride;
        std::uint32_t *out = file.picture.Bits() + std::size_t(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | std::uint32_t(in[2]) << 16 | std::uint32_t(in[1]) << 8 | in[0];
    }
    file.result = BitmapFile::Result::Read;
    return file;
}
