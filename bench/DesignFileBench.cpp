#include "Ratios.h"
#include "canopy/FabricPalette.h"
#include "designfile/DesignFile.h"
#include "disk/DesignDisk.h"
#include "disk/FileInputBuffer.h"
#include "engine/CanopySet.h"
#include "picture/PictureTexts.h"
#include "picture/PngEncoder.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// A nine-cell design with every panel coloured and every order text filled: the largest file there is.
struct NineCellDesign {
    NineCellDesign()
    {
        CCanopyView &view = *canopies.View(kNineCell);
        for (int row = 0; row < view.PanelCount(); ++row)
            view.SetPanelColour(row, FabricPalette[(row * 7) % kPaletteRows].colour);
        details.name = "TOVRILA 9";
        details.size = "150";
        details.links = "3,5\" links";
        details.lines = "Microline 825 ";
        details.comment = "Deliver by May\r\nSlider in the colours of the top\r\nThank you";
    }

    CCanopySet canopies;
    OrderDetails details;
};

void BM_WriteNineCellDesign(benchmark::State &state)
{
    const NineCellDesign design;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out(std::ios::binary);
        WriteDesignFile(out, kNineCell, design.details, design.canopies);
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteNineCellDesign);

void BM_ReadNineCellDesign(benchmark::State &state)
{
    const NineCellDesign design;
    const std::string file = EncodeDesignFile(kNineCell, design.details, design.canopies);
    CCanopySet canopies;
    OrderDetails details;
    for (auto _ : state) {
        std::istringstream in(file, std::ios::binary);
        benchmark::DoNotOptimize(ReadDesignFile(in, details, canopies));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadNineCellDesign);

// The picture of the coloured nine-cell canopy at the window's scale of 4, as an indexed file (what the
// export writes for two dozen colours) and as RGB (what it falls back to beyond 256).
void BM_EncodeNineCellPicture(benchmark::State &state)
{
    NineCellDesign design;
    RasterSurface surface(kDrawAreaLeft + kDrawAreaWidth + 10, kDrawAreaTop + kDrawAreaHeight + 10);
    surface.FillRect({0, 0, surface.Width(), surface.Height()}, MakeColour(240, 240, 240));
    design.canopies.DrawCanopy(surface, kNineCell, 10, 13);
    const PixelBlock area{surface.Bits() + kDrawAreaTop * surface.Width() + kDrawAreaLeft, kDrawAreaWidth,
                          kDrawAreaHeight, surface.Width()};
    const std::vector<PictureText> texts = DesignPictureTexts(kNineCell, design.canopies);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = EncodePng(area, 4, texts, PngOptions{state.range(0) != 0}).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeNineCellPicture)->ArgName("palette")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// What fills a big design file after its panel section: lines the reader must read one by one and that
// name no panel, so every panel stays as the section set it.
enum Filler { kEmptyLines, kLongLines };

// A nine-cell design followed by filler up to `size` bytes, written to a file in the temporary folder
// block by block, so the file is never in memory. The file is removed when the benchmark ends.
class BigDesignFile
{
public:
    BigDesignFile(std::size_t size, Filler filler)
    {
        if (folder.path.empty())
            return;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const NineCellDesign design;
        std::string block = EncodeDesignFile(kNineCell, design.details, design.canopies);
        // The longest line the reader takes: 254 characters, none of them a panel name.
        const std::string line = filler == kEmptyLines ? std::string("\r\n") : std::string(254, 'x') + "\r\n";
        std::size_t written = 0;
        while (written < size) {
            while (block.size() < 64 * 1024)
                block += line;
            const std::size_t part = std::min(block.size(), size - written);
            if (::write(fd, block.data(), part) != static_cast<ssize_t>(part))
                break;
            written += part;
            block.clear();
        }
        ::close(fd);
        bytes = written;
    }

    const TemporaryFolder folder{"tovrila-bench"};
    const std::string path = folder / "big.txt";
    std::size_t bytes = 0;
};

long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long ResidentKb()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The reader as Open runs it: straight from the file, a block at a time. "peak_growth_kb" is how far
// the process's peak resident memory rose above what it held before reading: at most the reader's
// buffers, whatever the file's size.
void BM_ReadDesignFromDisk(benchmark::State &state)
{
    const BigDesignFile file(static_cast<std::size_t>(state.range(0)), static_cast<Filler>(state.range(1)));
    if (file.bytes != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("cannot write the design file");
        return;
    }
    CCanopySet canopies;
    OrderDetails details;
    const long before = ResidentKb();
    for (auto _ : state) {
        const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        FileInputBuffer source(fd);
        std::istream in(&source);
        benchmark::DoNotOptimize(ReadDesignFile(in, details, canopies));
        ::close(fd);
    }
    state.counters["peak_growth_kb"] = static_cast<double>(std::max(PeakResidentKb() - before, 0L));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
}
BENCHMARK(BM_ReadDesignFromDisk)
    ->ArgNames({"bytes", "long_lines"})
    ->ArgsProduct({{1 << 10, 1 << 20, 200 << 20}, {kEmptyLines, kLongLines}})
    ->Unit(benchmark::kMillisecond);

// Open's worst case, from the path to the answer: a file of the largest size Open reads, taken whole,
// and one a little larger, refused before a byte is read.
void BM_OpenDesignFile(benchmark::State &state)
{
    const BigDesignFile file(static_cast<std::size_t>(state.range(0)), static_cast<Filler>(state.range(1)));
    if (file.bytes != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("cannot write the design file");
        return;
    }
    DesignDisk disk;
    CCanopySet canopies;
    OrderDetails details;
    FileError error;
    for (auto _ : state) {
        CanopyKind kind = -1;
        error = disk.Open(file.path, details, canopies, kind);
        benchmark::DoNotOptimize(kind);
    }
    state.SetLabel(error ? "refused" : "opened");
}
BENCHMARK(BM_OpenDesignFile)
    ->ArgNames({"bytes", "long_lines"})
    ->ArgsProduct({{16 << 20, 17 << 20}, {kEmptyLines, kLongLines}})
    ->Unit(benchmark::kMillisecond);

// The anchor of Open: the same 16 MiB read into memory and nothing done with them.
void BM_ReadFileBare(benchmark::State &state)
{
    const BigDesignFile file(static_cast<std::size_t>(state.range(0)), kEmptyLines);
    std::string block(64 * 1024, '\0');
    for (auto _ : state) {
        const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        while (::read(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
}
BENCHMARK(BM_ReadFileBare)->ArgName("bytes")->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// A folder in the temporary folder holding `count` files of a user's (designs of other names), made once
// for a benchmark and removed after it.
class FolderOfFiles
{
public:
    explicit FolderOfFiles(long count)
    {
        if (path.empty())
            return;
        for (long i = 0; i < count; ++i) {
            const std::string file = path + "/design-" + std::to_string(i) + ".txt";
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0)
                return;
            ::close(fd);
        }
        made = true;
    }
    const TemporaryFolder folder{"tovrila-bench"};
    const std::string path = folder.path;
    bool made = false;
};

// Save of the largest design into a folder of none or of ten thousand other files, as a run saves again
// and again: the folder is searched for leftovers of killed runs on the first save only, so the size
// of the folder should not show. Measured in wall time, since the syncs wait for the disk.
void BM_SaveIntoFolder(benchmark::State &state)
{
    const FolderOfFiles folder(state.range(0));
    if (!folder.made) {
        state.SkipWithError("cannot make the folder");
        return;
    }
    const NineCellDesign design;
    const std::string bytes = EncodeDesignFile(kNineCell, design.details, design.canopies);
    const std::string target = folder.path + "/canopy.txt";
    DesignDisk disk;
    for (auto _ : state)
        if (disk.Replace(target, bytes))
            state.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveIntoFolder)
    ->ArgName("files")
    ->Arg(0)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The first save of a run into a folder, as a run meets it: a new disk every time, into a folder of its
// own that no save has touched. Timed is what the user waits for, the save; the look for leftovers that
// follows it on a thread of its own is waited for outside the time. Every folder is made before the
// first save and all are removed after the last: on tmpfs the first file made after a big folder was
// removed, or was read through, costs many times the next one whoever makes it (listing the folder
// after each of BM_BareFirstReplace's saves, as the look for leftovers reads it after ours, shows what
// the file system alone makes of that), so saving again into one folder, or making and removing one
// for each save, would measure the file system.
template <typename Save> void TimeFirstSaves(benchmark::State &state, const Save &save)
{
    std::vector<std::unique_ptr<FolderOfFiles>> folders;
    for (benchmark::IterationCount i = 0; i < state.max_iterations; ++i) {
        folders.push_back(std::make_unique<FolderOfFiles>(state.range(0)));
        if (!folders.back()->made) {
            state.SkipWithError("cannot make the folder");
            return;
        }
    }
    std::size_t next = 0;
    for (auto _ : state)
        if (!save(folders[next++]->path, std::chrono::steady_clock::now()))
            state.SkipWithError("the save failed");
}

void BM_FirstSaveIntoFolder(benchmark::State &state)
{
    const NineCellDesign design;
    const std::string bytes = EncodeDesignFile(kNineCell, design.details, design.canopies);
    TimeFirstSaves(state, [&](const std::string &folder, auto start) {
        DesignDisk disk;
        const bool saved = !disk.Replace(folder + "/canopy.txt", bytes);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        disk.FinishSweeps();
        return saved;
    });
}

// The same first save made of the bare calls of BM_BareReplace below, the folder read through after it.
void BM_BareFirstReplace(benchmark::State &state)
{
    const NineCellDesign design;
    const std::string bytes = EncodeDesignFile(kNineCell, design.details, design.canopies);
    TimeFirstSaves(state, [&](const std::string &folder, auto start) {
        const std::string temporary = folder + "/canopy.txt.new";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool saved =
            fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::fsync(fd);
        ::close(fd);
        ::rename(temporary.c_str(), (folder + "/canopy.txt").c_str());
        const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(folderFd);
        ::close(folderFd);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::size_t names = 0;
        for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder))
            ++names;
        benchmark::DoNotOptimize(names);
        return saved;
    });
}

void FirstSaveArguments(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgName("files")->Arg(0)->Arg(10000)->Arg(100000)->Iterations(6)->UseManualTime()->Unit(
        benchmark::kMicrosecond);
}
BENCHMARK(BM_FirstSaveIntoFolder)->Apply(FirstSaveArguments);
BENCHMARK(BM_BareFirstReplace)->Apply(FirstSaveArguments);

// The anchor of Save: the bare calls of a replacement that keeps the old file until the new one is on
// the disk (write a temporary, sync it, rename it over the target, sync the folder), nothing checked.
void BM_BareReplace(benchmark::State &state)
{
    const FolderOfFiles folder(state.range(0));
    const NineCellDesign design;
    const std::string bytes = EncodeDesignFile(kNineCell, design.details, design.canopies);
    const std::string temporary = folder.path + "/canopy.txt.new";
    const std::string target = folder.path + "/canopy.txt";
    const int folderFd = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        ::rename(temporary.c_str(), target.c_str());
        ::fsync(folderFd);
    }
    ::close(folderFd);
}
BENCHMARK(BM_BareReplace)->ArgName("files")->Arg(0)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWithRatios(
        argc, argv,
        {
            {"BM_SaveIntoFolder/files:10000/real_time", "BM_SaveIntoFolder/files:0/real_time"},
            {"BM_SaveIntoFolder/files:0/real_time", "BM_BareReplace/files:0/real_time"},
            {"BM_SaveIntoFolder/files:10000/real_time", "BM_BareReplace/files:10000/real_time"},
            {"BM_BareReplace/files:10000/real_time", "BM_BareReplace/files:0/real_time"},
            {"BM_FirstSaveIntoFolder/files:10000/iterations:6/manual_time",
             "BM_FirstSaveIntoFolder/files:0/iterations:6/manual_time"},
            {"BM_FirstSaveIntoFolder/files:100000/iterations:6/manual_time",
             "BM_FirstSaveIntoFolder/files:0/iterations:6/manual_time"},
            {"BM_BareFirstReplace/files:100000/iterations:6/manual_time",
             "BM_BareFirstReplace/files:0/iterations:6/manual_time"},
            {"BM_FirstSaveIntoFolder/files:0/iterations:6/manual_time",
             "BM_BareFirstReplace/files:0/iterations:6/manual_time"},
            {"BM_FirstSaveIntoFolder/files:100000/iterations:6/manual_time",
             "BM_BareFirstReplace/files:100000/iterations:6/manual_time"},
            {"BM_OpenDesignFile/bytes:16777216/long_lines:1", "BM_ReadFileBare/bytes:16777216"},
            {"BM_OpenDesignFile/bytes:16777216/long_lines:0", "BM_ReadFileBare/bytes:16777216"},
        });
}
