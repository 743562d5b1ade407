// Writes the palette picture: twenty fabric swatches in two rows of ten on a white ground, as an
// uncompressed 24-bit BMP. The swatch rectangles and colours are those the sample points of the fabric
// table and the white-pick rule of the main window rely on.

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

constexpr int kWidth = 314;
constexpr int kHeight = 59;

// Both ends belong to the span, so {3, 28} covers 26 pixels and the loops over it must compare
// with <=.
struct Span {
    int first;
    int last; // included
};

struct Rgb {
    std::uint8_t r, g, b;
};

// Row and column spans leave two white pixels between neighbouring swatches; columns 283 to 313
// stay white as well.
constexpr std::array<Span, 2> kSwatchRows{{{3, 28}, {31, 56}}};
constexpr std::array<Span, 10> kSwatchColumns{{{2, 28},
                                               {31, 56},
                                               {59, 84},
                                               {87, 112},
                                               {115, 141},
                                               {144, 169},
                                               {172, 197},
                                               {200, 225},
                                               {228, 254},
                                               {257, 282}}};

// The colours the screen shows, in fabric-table order; they differ from the table's defaults on purpose.
constexpr std::array<Rgb, 20> kSwatchColours{{
    {49, 0, 99},   {247, 0, 190},   {255, 73, 246},  {247, 48, 74}, {247, 81, 16},
    {214, 255, 1}, {247, 231, 0},   {255, 190, 0},   {148, 223, 0}, {0, 154, 49},
    {0, 134, 139}, {255, 255, 255}, {115, 207, 255}, {1, 141, 215}, {0, 55, 239},
    {0, 8, 108},   {215, 0, 24},    {141, 143, 141}, {69, 49, 49},  {239, 48, 0},
}};

// BMP fields are little-endian: 0x1234 goes out as 34 12. Bits above the low sixteen are dropped.
void put16(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<Rgb> drawPalette()
{
    // Everything starts white, so only the swatches are painted. Pixels are stored top row first,
    // at y * kWidth + x.
    std::vector<Rgb> pixels(kWidth * kHeight, Rgb{255, 255, 255});
    for (std::size_t r = 0; r < kSwatchRows.size(); ++r) {
        for (std::size_t c = 0; c < kSwatchColumns.size(); ++c) {
            // Colours run along the upper row, then the lower: r = 1, c = 6 takes entry 16, (215,
            // 0, 24).
            const Rgb colour = kSwatchColours[10 * r + c];
            for (int y = kSwatchRows[r].first; y <= kSwatchRows[r].last; ++y) {
                for (int x = kSwatchColumns[c].first; x <= kSwatchColumns[c].last; ++x) {
                    pixels[y * kWidth + x] = colour;
                }
            }
        }
    }
    return pixels;
}

std::vector<std::uint8_t> encodeBmp(const std::vector<Rgb> &pixels)
{
    // BMP rows are padded to a multiple of four bytes: 314 * 3 = 942 is rounded up to 944.
    const std::uint32_t stride = (kWidth * 3 + 3) / 4 * 4;
    const std::uint32_t imageBytes = stride * kHeight;
    // File header plus info header, 54 bytes; with no colour table between, this is also the
    // offset of the pixel data.
    const std::uint32_t headerBytes = 14 + 40;

    std::vector<std::uint8_t> out;
    out.reserve(headerBytes + imageBytes);
    out.push_back('B');
    out.push_back('M');
    // Size of the whole file: 54 + 944 * 59 = 55750 bytes.
    put32(out, headerBytes + imageBytes);
    put32(out, 0);
    put32(out, headerBytes);

    put32(out, 40);
    put32(out, kWidth);
    put32(out, kHeight); // positive: rows bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0); // BI_RGB
    put32(out, imageBytes);
    // The resolution is stored in pixels per metre: 72 / 0.0254 is about 2835.
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);

    // The positive height in the header demands the bottom row first, while the pixels are held
    // top row first, hence the countdown.
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb p = pixels[y * kWidth + x];
            // 24-bit BMP stores blue, green, red; any other order would swap the channels of the
            // swatches.
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        // Adds the two bytes from 942 to 944; without them each following row would be shifted.
        for (std::uint32_t pad = kWidth * 3; pad < stride; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_palette OUTPUT.bmp\n";
        return 2;
    }
    const std::vector<std::uint8_t> bytes = encodeBmp(drawPalette());
    // Binary mode keeps Windows from expanding every byte of value 10 into two.
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and makes the write do nothing, so this
    // check reports it too.
    if (!file) {
        std::cerr << "make_palette: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
