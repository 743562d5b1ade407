#include "thumbnailer/Thumbnail.h"

#include "designfile/DesignFile.h"
#include "disk/DesignDisk.h"
#include "engine/CanopySet.h"
#include "model/CanopyDesign.h"
#include "picture/DesignPicture.h"
#include "picture/DesignThumbnail.h"
#include "support/PaletteSnapshot.h"
#include "support/ReferenceCutout.h"
#include "support/TemporaryFolder.h"
#include "thumbnailer/PalettePicture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The thumbnailer makes without the window's design object exactly the bytes the program makes from
// its window's surface (tovrila --thumbnail): the same palette colours, the same drawing area, the same
// PNG.

namespace {

struct DesignCase {
    const char *name;
    std::string bytes;
};

void PrintTo(const DesignCase &c, std::ostream *out)
{
    *out << c.name;
}

// A design of `kind` whose panel `row` has the palette's row `pick(row)`, or stays white for -1;
// encoded with the palette's default colours, which the file holds as codes.
template <typename Pick> std::string DesignOf(CanopyKind kind, Pick pick)
{
    CCanopySet canopies;
    CCanopyView &view = *canopies.View(kind);
    for (int row = 0; row < view.PanelCount(); ++row)
        if (const int fabric = pick(row); fabric >= 0)
            view.SetPanelColour(row, FabricPalette[fabric].colour);
    OrderDetails details;
    details.name = "Wing";
    return EncodeDesignFile(kind, details, canopies);
}

std::vector<DesignCase> Designs()
{
    std::vector<DesignCase> designs;
    for (const CanopyKind kind : {kSevenCell, kNineCell}) {
        const char *const names[][4] = {
            {"7: white", "7: every panel", "7: every other", "7: black and white"},
            {"9: white", "9: every panel", "9: every other", "9: black and white"}};
        const auto &name = names[kind == kNineCell ? 1 : 0];
        designs.push_back({name[0], DesignOf(kind, [](int) { return -1; })});
        // Every panel filled, through every fabric: each fill of the kind runs.
        designs.push_back({name[1], DesignOf(kind, [](int row) { return (row * 7 + 3) % kPaletteRows; })});
        designs.push_back(
            {name[2], DesignOf(kind, [](int row) { return row % 2 ? row % kPaletteRows : -1; })});
        designs.push_back({name[3], DesignOf(kind, [](int row) { return row % 3 ? 18 : 11; })});
    }
    // As a user writes one: a few lines, a code the palette does not have, a kind line alone.
    designs.push_back({"9: typed",
                       "9-cell canopy\r\nName: \r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n"
                       "  Top:\r\n1T: RED\r\n2T: NBL\r\n5T: KGR\r\n7B: YEL\r\nSL: RED\r\n3B: XXX\r\n"});
    designs.push_back({"7: kind only", "7-cell canopy\r\n"});
    return designs;
}

// The program's way: the window's design object given the palette picture, the design opened into it,
// the thumbnail made from its surface.
std::string ProgramThumbnail(const std::string &bytes, int size)
{
    CCanopyDesign design;
    EXPECT_TRUE(design.SetPalettePicture(PalettePicture()));
    EXPECT_GE(design.Open(bytes, "design.txt"), 0);
    return DesignThumbnailPng(design.Surface(), design.ShownKind(), design.Canopies(), size);
}

std::string ThumbnailerThumbnail(const std::string &bytes, int size)
{
    EXPECT_TRUE(SamplePalettePicture(PalettePicture()));
    std::istringstream in(bytes, std::ios::binary);
    OrderDetails details;
    CCanopySet canopies;
    const CanopyKind kind = ReadDesignFile(in, details, canopies);
    EXPECT_GE(kind, 0);
    return ThumbnailOfCanopy(canopies, kind, size);
}

class ThumbnailTest : public testing::TestWithParam<DesignCase>
{
protected:
    PaletteSnapshot palette;
};

TEST_P(ThumbnailTest, IsTheProgramsThumbnailByteForByte)
{
    // Whole scales, scales down from each, the smallest and the largest sizes.
    for (const int size : {1, 2, 3, 16, 48, 64, 100, 127, 128, 256, 511, 512, 513, 1000, 1024, 4096}) {
        palette.Restore();
        const std::string program = ProgramThumbnail(GetParam().bytes, size);
        palette.Restore();
        const std::string thumbnailer = ThumbnailerThumbnail(GetParam().bytes, size);
        ASSERT_FALSE(program.empty()) << size;
        EXPECT_TRUE(program == thumbnailer) << "size " << size;
    }
}

// The canopy cut out of the window's surface is what the plain pixel fill leaves of it.
TEST_P(ThumbnailTest, CutsOutWhatThePlainFillLeaves)
{
    CCanopyDesign design;
    ASSERT_TRUE(design.SetPalettePicture(PalettePicture()));
    ASSERT_GE(design.Open(GetParam().bytes, "design.txt"), 0);
    const CanopyCutout cutout = CutOutCanopy(design.Surface());
    const CanopyCutout expected = ReferenceCutout(design.Surface());
    ASSERT_FALSE(expected.pixels.empty());
    EXPECT_EQ(cutout.width, expected.width);
    EXPECT_EQ(cutout.height, expected.height);
    EXPECT_EQ(cutout.left, expected.left);
    EXPECT_EQ(cutout.top, expected.top);
    EXPECT_TRUE(cutout.pixels == expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(Designs, ThumbnailTest, testing::ValuesIn(Designs()));

TEST(ThumbnailPalette, SamplesTheColoursTheWindowSamples)
{
    const PaletteSnapshot palette;
    CCanopyDesign design;
    ASSERT_TRUE(design.SetPalettePicture(PalettePicture()));
    // The window samples its surface when a design is first opened.
    design.Open(std::string("7-cell canopy\r\n"), "design.txt");
    std::vector<COLORREF> window;
    for (int row = 0; row < kPaletteRows; ++row)
        window.push_back(FabricPalette[row].colour);
    palette.Restore();
    int moved = 0;
    for (int row = 0; row < kPaletteRows; ++row)
        moved += FabricPalette[row].colour != window[static_cast<std::size_t>(row)];
    // The shipped picture's colours are not the defaults, so the comparison says something.
    EXPECT_GT(moved, 10);
    ASSERT_TRUE(SamplePalettePicture(PalettePicture()));
    for (int row = 0; row < kPaletteRows; ++row)
        EXPECT_EQ(FabricPalette[row].colour, window[static_cast<std::size_t>(row)])
            << FabricPalette[row].code;
    // The same picture stored top down is read by the BMP reader, to the same colours.
    std::string topDown(PalettePicture());
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(static_cast<unsigned char>(topDown[at])) |
               std::uint32_t(static_cast<unsigned char>(topDown[at + 1])) << 8 |
               std::uint32_t(static_cast<unsigned char>(topDown[at + 2])) << 16 |
               std::uint32_t(static_cast<unsigned char>(topDown[at + 3])) << 24;
    };
    const std::size_t offset = u32(10), width = u32(18), height = u32(22), stride = (width * 3 + 3) / 4 * 4;
    const std::string bottomUp = topDown;
    for (std::size_t row = 0; row < height; ++row)
        topDown.replace(offset + row * stride, stride, bottomUp, offset + (height - 1 - row) * stride,
                        stride);
    const std::uint32_t negative = static_cast<std::uint32_t>(-static_cast<std::int32_t>(height));
    for (int i = 0; i < 4; ++i)
        topDown[22 + static_cast<std::size_t>(i)] = static_cast<char>(negative >> (8 * i));
    palette.Restore();
    ASSERT_TRUE(SamplePalettePicture(topDown));
    for (int row = 0; row < kPaletteRows; ++row)
        EXPECT_EQ(FabricPalette[row].colour, window[static_cast<std::size_t>(row)])
            << FabricPalette[row].code;
    // A picture cut short is none.
    palette.Restore();
    EXPECT_FALSE(SamplePalettePicture(PalettePicture().substr(0, 2000)));
    EXPECT_EQ(FabricPalette[0].colour, 0x630063u);
    // No picture, no sampling: the table stays.
    palette.Restore();
    EXPECT_FALSE(SamplePalettePicture("BM not a picture"));
    EXPECT_EQ(FabricPalette[0].colour, 0x630063u);
}

std::string Read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WriteThumbnail, WritesTheProgramsBytesAndRefusesWhatTheProgramRefuses)
{
    const PaletteSnapshot palette;
    const TemporaryFolder folder;
    const std::string bytes = Designs()[5].bytes;
    const std::string design = folder.Write("wing.txt", bytes);
    DesignDisk disk;
    ASSERT_TRUE(WriteThumbnail(disk, design, folder / "wing.png", 128));
    palette.Restore();
    EXPECT_TRUE(Read(folder / "wing.png") == ProgramThumbnail(bytes, 128));

    // The design itself is never the thumbnail; no design, a file that is no design, or a folder in
    // the thumbnail's place make none, and what was there stays.
    EXPECT_FALSE(WriteThumbnail(disk, design, design, 128));
    EXPECT_EQ(Read(design), bytes);
    EXPECT_FALSE(WriteThumbnail(disk, folder / "none.txt", folder / "none.png", 128));
    const std::string notes = folder.Write("notes.txt", "shopping list\r\n");
    const std::string old = folder.Write("notes.png", "old");
    EXPECT_FALSE(WriteThumbnail(disk, notes, old, 128));
    EXPECT_EQ(Read(old), "old");
    std::filesystem::create_directory(folder / "taken.png");
    EXPECT_FALSE(WriteThumbnail(disk, design, folder / "taken.png", 128));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.png"));
}

} // namespace
