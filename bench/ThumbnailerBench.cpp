#include "Ratios.h"
#include "designfile/DesignFile.h"
#include "disk/DesignDisk.h"
#include "engine/CanopySet.h"
#include "model/CanopyDesign.h"
#include "model/ClientLayout.h"
#include "model/ClientPainting.h"
#include "picture/DesignPicture.h"
#include "picture/DesignThumbnail.h"
#include "picture/PictureTexts.h"
#include "support/PaletteSnapshot.h"
#include "thumbnailer/PalettePicture.h"
#include "thumbnailer/Thumbnail.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// What a thumbnail costs, piece by piece, against the start of a trivial C program (main returns 0):
// the thumbnailer's process as a file manager runs it, and each part of its work in this process. The
// thumbnail goes to a folder on tmpfs (/dev/shm) and to one where TMPDIR (else /tmp) is, usually a disk,
// so what the syncs cost shows. The build names the two programs.

extern char **environ;

namespace {

// A nine-cell design as a user saves it: a few panels coloured, the others white.
const std::string kDesign = "9-cell canopy\r\nName: \r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n"
                            "  Top:\r\n1T: RED\r\n2T: NBL\r\n5T: KGR\r\n7B: YEL\r\nSL: RED\r\n";
constexpr int kSize = 128;

// A folder of its own under `base`, removed with its files at the end.
struct FolderUnder {
    explicit FolderUnder(const char *base)
    {
        std::string name = std::string(base) + "/tovrila-bench-XXXXXX";
        path = ::mkdtemp(name.data()) ? name : std::string();
    }
    ~FolderUnder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const char *TemporaryBase()
{
    const char *base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

const char *Base(const benchmark::State &state)
{
    return state.range(0) == 0 ? "/dev/shm" : TemporaryBase();
}

std::string WriteDesign(const std::string &folder)
{
    const std::string path = folder + "/design.txt";
    if (FILE *file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(kDesign.data(), 1, kDesign.size(), file);
        std::fclose(file);
    }
    return path;
}

void Run(benchmark::State &state, const std::vector<std::string> &line)
{
    std::vector<char *> arguments;
    for (const std::string &argument : line)
        arguments.push_back(const_cast<char *>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    if (::posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError(("could not run " + line[0]).c_str());
}

void BM_StartTrivialProgram(benchmark::State &state)
{
    const std::string program = TOVRILA_TRIVIAL_PATH;
    for (auto _ : state)
        Run(state, {program});
}
BENCHMARK(BM_StartTrivialProgram)->Unit(benchmark::kMicrosecond);

// The thumbnailer's process, as the file manager runs it: start, thumbnail, exit.
void BM_ThumbnailerProcess(benchmark::State &state)
{
    const std::string program = TOVRILA_THUMBNAILER_PATH;
    const FolderUnder folder(Base(state));
    const std::string design = WriteDesign(folder.path);
    for (auto _ : state)
        Run(state, {program, "-s", std::to_string(kSize), design, folder.path + "/thumbnail.png"});
}
BENCHMARK(BM_ThumbnailerProcess)->Arg(0)->Arg(1)->ArgName("disk")->Unit(benchmark::kMicrosecond);

// The thumbnailer's work in this process, the fresh DesignDisk of each run included.
void BM_WriteThumbnail(benchmark::State &state)
{
    const FolderUnder folder(Base(state));
    const std::string design = WriteDesign(folder.path);
    const std::string thumbnail = folder.path + "/thumbnail.png";
    for (auto _ : state) {
        DesignDisk disk;
        if (!WriteThumbnail(disk, design, thumbnail, kSize))
            state.SkipWithError("no thumbnail");
    }
}
BENCHMARK(BM_WriteThumbnail)->Arg(0)->Arg(1)->ArgName("disk")->Unit(benchmark::kMicrosecond);

// Its parts: the palette's colours; the design opened from a file on tmpfs; the canopy drawn, cut out,
// scaled and encoded; the scaling and encoding alone; the replace of the thumbnail by a fresh
// DesignDisk (the sweep of its folder included). And the program's way (tovrila --thumbnail) to the same
// bytes: the window's design object, the palette picture decoded into it, the design opened into it.
void BM_SamplePalette(benchmark::State &state)
{
    const PaletteSnapshot palette;
    for (auto _ : state)
        benchmark::DoNotOptimize(SamplePalettePicture(PalettePicture()));
}
BENCHMARK(BM_SamplePalette)->Unit(benchmark::kMicrosecond);

void BM_OpenDesign(benchmark::State &state)
{
    const FolderUnder folder("/dev/shm");
    const std::string path = WriteDesign(folder.path);
    DesignDisk disk;
    for (auto _ : state) {
        OrderDetails details;
        CCanopySet canopies;
        CanopyKind kind = -1;
        benchmark::DoNotOptimize(disk.Open(path, details, canopies, kind));
    }
}
BENCHMARK(BM_OpenDesign)->Unit(benchmark::kMicrosecond);

struct OpenedDesign {
    PaletteSnapshot palette;
    OrderDetails details;
    CCanopySet canopies;
    CanopyKind kind = -1;
    OpenedDesign()
    {
        SamplePalettePicture(PalettePicture());
        std::istringstream in(kDesign, std::ios::binary);
        kind = ReadDesignFile(in, details, canopies);
    }
};

void BM_ThumbnailOfCanopy(benchmark::State &state)
{
    OpenedDesign design;
    for (auto _ : state) {
        design.canopies.View(design.kind)->MarkDirty();
        benchmark::DoNotOptimize(ThumbnailOfCanopy(design.canopies, design.kind, kSize));
    }
}
BENCHMARK(BM_ThumbnailOfCanopy)->Unit(benchmark::kMicrosecond);

void BM_ThumbnailPng(benchmark::State &state)
{
    OpenedDesign design;
    RasterSurface surface(kDrawRect.right, kDrawRect.bottom);
    EraseDrawingArea(surface);
    design.canopies.DrawCanopy(surface, design.kind, kOriginX, kOriginY);
    const CanopyCutout cutout = CutOutCanopy(surface);
    const std::vector<PictureText> texts = DesignPictureTexts(design.kind, design.canopies);
    for (auto _ : state)
        benchmark::DoNotOptimize(DesignThumbnailPng(cutout, texts, kSize));
}
BENCHMARK(BM_ThumbnailPng)->Unit(benchmark::kMicrosecond);

void BM_ProgramThumbnail(benchmark::State &state)
{
    const PaletteSnapshot palette;
    for (auto _ : state) {
        CCanopyDesign design;
        design.SetPalettePicture(PalettePicture());
        design.Open(kDesign, "design.txt");
        benchmark::DoNotOptimize(
            DesignThumbnailPng(design.Surface(), design.ShownKind(), design.Canopies(), kSize));
    }
}
BENCHMARK(BM_ProgramThumbnail)->Unit(benchmark::kMicrosecond);

void BM_ReplaceThumbnail(benchmark::State &state)
{
    CCanopyDesign design;
    design.SetPalettePicture(PalettePicture());
    design.Open(kDesign, "design.txt");
    const std::string png =
        DesignThumbnailPng(design.Surface(), design.ShownKind(), design.Canopies(), kSize);
    const FolderUnder folder(Base(state));
    const std::string thumbnail = folder.path + "/thumbnail.png";
    for (auto _ : state) {
        DesignDisk disk;
        if (disk.Replace(thumbnail, png))
            state.SkipWithError("no replace");
    }
}
BENCHMARK(BM_ReplaceThumbnail)->Arg(0)->Arg(1)->ArgName("disk")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    const std::string anchor = "BM_StartTrivialProgram";
    std::vector<Ratio> ratios;
    for (const char *name :
         {"BM_ThumbnailerProcess/disk:0", "BM_ThumbnailerProcess/disk:1", "BM_WriteThumbnail/disk:0",
          "BM_WriteThumbnail/disk:1", "BM_SamplePalette", "BM_OpenDesign", "BM_ThumbnailOfCanopy",
          "BM_ThumbnailPng", "BM_ProgramThumbnail", "BM_ReplaceThumbnail/disk:0",
          "BM_ReplaceThumbnail/disk:1"})
        ratios.push_back({name, anchor});
    return RunWithRatios(argc, argv, ratios);
}
