#include "thumbnailer/Thumbnail.h"

#include "batch/BatchRun.h"
#include "canopy/FabricPalette.h"
#include "disk/DesignDisk.h"
#include "engine/CanopySet.h"
#include "model/ClientLayout.h"
#include "model/ClientPainting.h"
#include "model/WindowColours.h"
#include "picture/BitmapFile.h"
#include "picture/DesignPicture.h"
#include "picture/DesignThumbnail.h"
#include "picture/PictureTexts.h"
#include "thumbnailer/PalettePicture.h"

#include <new>

bool SamplePalettePicture(std::string_view bmp)
{
    const BitmapFile file = DecodeBitmapFile(bmp);
    if (file.result != BitmapFile::Result::Read)
        return false;
    // The window shows the picture's left columns in kPaletteRect over white; every sample point lies
    // there. A point elsewhere would read the window's other paint, which a thumbnail has none of: it
    // keeps its colour.
    SamplePaletteColours([&file](int x, int y) {
        if (x < kPaletteRect.left || x >= kPaletteRect.right || y < kPaletteRect.top ||
            y >= kPaletteRect.bottom)
            return CLR_INVALID;
        const int px = x - kPaletteRect.left, py = y - kPaletteRect.top;
        return file.picture.Contains(px, py) ? file.picture.GetPixel(px, py) : kWhite;
    });
    return true;
}

std::string ThumbnailOfCanopy(CCanopySet &canopies, CanopyKind kind, int size)
{
    CanopyCutout cutout;
    std::vector<PictureText> texts;
    try {
        // The window's surface as far as the drawing area reaches, erased as the window erases it
        // before a canopy is drawn from its tables. The canopy's lines and fills stay inside the area's
        // black outlines, so no pixel of the area depends on the rest of the window.
        RasterSurface surface(kDrawRect.right, kDrawRect.bottom);
        surface.FillRect({0, 0, surface.Width(), surface.Height()}, kWindowColour);
        DrawEdge(surface, kDrawRect, EdgeStyle::Raised);
        canopies.DrawCanopy(surface, kind, kOriginX, kOriginY);
        cutout = CutOutCanopy(surface);
        texts = DesignPictureTexts(kind, canopies);
    } catch (const std::bad_alloc &) {
        return {};
    }
    // The surface is given back before the scaling takes its own memory.
    return DesignThumbnailPng(cutout, texts, size);
}

bool WriteThumbnail(DesignDisk &disk, const std::string &design, const std::string &thumbnail, int size)
{
    const BatchPlan plan = PlanBatch({{}, {thumbnail, false}, {design}});
    if (plan.refusal || plan.jobs.size() != 1 || !SamplePalettePicture(PalettePicture()))
        return false;
    OrderDetails details;
    details.linesIndex = -1;
    details.linksIndex = -1;
    CCanopySet canopies;
    CanopyKind kind = -1;
    if (disk.Open(plan.jobs[0].design, details, canopies, kind) || !canopies.View(kind))
        return false;
    const std::string png = ThumbnailOfCanopy(canopies, kind, size);
    return !png.empty() && !disk.Replace(plan.jobs[0].picture, png);
}
