#include "thumbnailer/Thumbnail.h"

#include "batch/BatchRun.h"
#include "canopy/FabricPalette.h"
#include "disk/DesignDisk.h"
#include "engine/CanopySet.h"
#include "model/ClientLayout.h"
#include "model/ClientPainting.h"
#include "picture/BitmapFile.h"
#include "picture/DesignPicture.h"
#include "picture/DesignThumbnail.h"
#include "picture/PictureTexts.h"
#include "thumbnailer/PalettePicture.h"

#include <cstdint>
#include <memory>
#include <new>

namespace {

// The window shows the picture's left columns in kPaletteRect over white, and every sample point lies
// there. A point elsewhere would read the window's other paint, which a thumbnail has none of: it keeps
// its colour.
template <typename PixelOf> void SampleShown(int width, int height, PixelOf pixelOf)
{
    SamplePaletteColours([&](int x, int y) {
        if (x < kPaletteRect.left || x >= kPaletteRect.right || y < kPaletteRect.top ||
            y >= kPaletteRect.bottom)
            return CLR_INVALID;
        const int px = x - kPaletteRect.left, py = y - kPaletteRect.top;
        return px < width && py < height ? pixelOf(px, py) : kWhite;
    });
}

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

bool SamplePalettePicture(std::string_view bmp)
{
    // Only the twenty pixels under the sample points are read, straight from the file, when it is the
    // plain kind the picture is (24 bits, no compression, rows bottom up, all there); decoding the whole
    // picture costs a thumbnail more than its scaling. Any other file goes through the BMP reader.
    if (bmp.size() >= 54 && bmp.starts_with("BM") && LittleEndian(bmp, 14, 4) >= 40 &&
        LittleEndian(bmp, 26, 2) == 1 && LittleEndian(bmp, 28, 2) == 24 && LittleEndian(bmp, 30, 4) == 0) {
        const std::uint32_t offset = LittleEndian(bmp, 10, 4);
        const auto width = static_cast<std::int32_t>(LittleEndian(bmp, 18, 4));
        const auto height = static_cast<std::int32_t>(LittleEndian(bmp, 22, 4));
        const std::uint64_t stride = (std::uint64_t(width > 0 ? width : 0) * 3 + 3) / 4 * 4;
        if (width > 0 && width <= 32767 && height > 0 && height <= 32767 && offset <= bmp.size() &&
            stride * std::uint64_t(height) <= bmp.size() - offset) {
            SampleShown(width, height, [&](int x, int y) {
                const std::size_t at =
                    offset + static_cast<std::size_t>(height - 1 - y) * stride + std::size_t(x) * 3;
                return MakeColour(static_cast<unsigned char>(bmp[at + 2]),
                                  static_cast<unsigned char>(bmp[at + 1]),
                                  static_cast<unsigned char>(bmp[at]));
            });
            return true;
        }
    }
    const BitmapFile file = DecodeBitmapFile(bmp);
    if (file.result != BitmapFile::Result::Read)
        return false;
    SampleShown(file.picture.Width(), file.picture.Height(),
                [&file](int x, int y) { return file.picture.GetPixel(x, y); });
    return true;
}

namespace {

// The thumbnail of the canopy of `kind`; `drawn` is called once the canopies are needed no more, before
// the cut-out takes its memory.
template <typename Drawn> std::string Thumbnail(CCanopySet &canopies, CanopyKind kind, int size, Drawn drawn)
{
    CanopyCutout cutout;
    std::vector<PictureText> texts;
    try {
        // The window's surface as far as the drawing area reaches, the area erased as the window erases
        // it before a canopy is drawn from its tables. The canopy's lines and fills stay inside the
        // area's outlines, so no pixel of the area depends on the rest of the window.
        RasterSurface surface(kDrawRect.right, kDrawRect.bottom);
        EraseDrawingArea(surface);
        canopies.DrawCanopy(surface, kind, kOriginX, kOriginY);
        texts = DesignPictureTexts(kind, canopies);
        drawn();
        cutout = CutOutCanopy(surface);
    } catch (const std::bad_alloc &) {
        return {};
    }
    // The surface is given back before the scaling takes its own memory.
    return DesignThumbnailPng(cutout, texts, size);
}

} // namespace

std::string ThumbnailOfCanopy(CCanopySet &canopies, CanopyKind kind, int size)
{
    return Thumbnail(canopies, kind, size, [] {});
}

std::string ThumbnailOfCanopy(std::unique_ptr<CCanopySet> canopies, CanopyKind kind, int size)
{
    CCanopySet &drawn = *canopies;
    return Thumbnail(drawn, kind, size, [&canopies] { canopies.reset(); });
}

bool WriteThumbnail(DesignDisk &disk, const std::string &design, const std::string &thumbnail, int size)
{
    const BatchPlan plan = PlanBatch({{}, {thumbnail, false}, {design}});
    if (plan.refusal || plan.jobs.size() != 1 || !SamplePalettePicture(PalettePicture()))
        return false;
    OrderDetails details;
    details.linesIndex = -1;
    details.linksIndex = -1;
    auto canopies = std::make_unique<CCanopySet>();
    CanopyKind kind = -1;
    if (disk.Open(plan.jobs[0].design, details, *canopies, kind) || !canopies->View(kind))
        return false;
    const std::string png = ThumbnailOfCanopy(std::move(canopies), kind, size);
    return !png.empty() && !disk.Replace(plan.jobs[0].picture, png);
}
