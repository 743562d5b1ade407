// The PDF printer names each glyph of a form's font by the code point it stands for, and to learn that
// it asks the font for the glyph of every one of the 65,536 code points of the Basic Multilingual Plane
// on every PDF it writes (Qt's font subset of each file), which is most of the time FreeType takes in a
// batch. The answer for a code point never changes while the font is open, so these definitions take
// the place of FreeType's for the program and its libraries: the glyph of a code point below 2^16 is
// asked of FreeType once per open font and character map, for the whole run, and the same glyph comes
// back as FreeType's own answer would, so every file keeps its bytes. A font's answers are forgotten
// when it is closed. Part of the executable itself, since only a definition there comes before the
// library's.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

constexpr FT_ULong kCodePoints = 0x10000;
constexpr std::uint32_t kNotAsked = 0xFFFFFFFFu;

using CharIndexCall = FT_UInt (*)(FT_Face, FT_ULong);
using DoneFaceCall = FT_Error (*)(FT_Face);

template <typename Call> Call Next(const char *name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

// The glyphs asked so far of one font and character map; kNotAsked where none was.
struct Answers {
    std::unique_ptr<std::atomic<std::uint32_t>[]> glyphs { new std::atomic<std::uint32_t>[ kCodePoints ] };
    Answers()
    {
        for (FT_ULong c = 0; c < kCodePoints; ++c)
            glyphs[c].store(kNotAsked, std::memory_order_relaxed);
    }
};

struct Cache {
    std::mutex lock;
    std::map<std::pair<FT_Face, FT_CharMap>, std::unique_ptr<Answers>> answers;
    // Counts the fonts closed, so that a thread's last table is looked up again after one was.
    std::atomic<unsigned> closed{0};
};

Cache &TheCache()
{
    // Never destroyed: fonts may be closed as the program's statics are.
    static Cache *cache = new Cache;
    return *cache;
}

std::atomic<std::uint32_t> *TableOf(FT_Face face)
{
    thread_local FT_Face lastFace = nullptr;
    thread_local FT_CharMap lastMap = nullptr;
    thread_local unsigned lastClosed = 0;
    thread_local std::atomic<std::uint32_t> *last = nullptr;
    Cache &cache = TheCache();
    const unsigned closed = cache.closed.load(std::memory_order_acquire);
    if (last && lastFace == face && lastMap == face->charmap && lastClosed == closed)
        return last;
    const std::lock_guard<std::mutex> held(cache.lock);
    std::unique_ptr<Answers> &answers = cache.answers[{face, face->charmap}];
    if (!answers)
        answers = std::make_unique<Answers>();
    lastFace = face;
    lastMap = face->charmap;
    lastClosed = closed;
    last = answers->glyphs.get();
    return last;
}

} // namespace

extern "C" FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong charcode)
{
    static const CharIndexCall freetype = Next<CharIndexCall>("FT_Get_Char_Index");
    if (!face || charcode >= kCodePoints)
        return freetype(face, charcode);
    std::atomic<std::uint32_t> &glyph = TableOf(face)[charcode];
    std::uint32_t known = glyph.load(std::memory_order_relaxed);
    if (known == kNotAsked) {
        known = freetype(face, charcode);
        glyph.store(known, std::memory_order_relaxed);
    }
    return known;
}

extern "C" FT_Error FT_Done_Face(FT_Face face)
{
    static const DoneFaceCall freetype = Next<DoneFaceCall>("FT_Done_Face");
    if (face) {
        Cache &cache = TheCache();
        const std::lock_guard<std::mutex> held(cache.lock);
        for (auto at = cache.answers.lower_bound({face, nullptr});
             at != cache.answers.end() && at->first.first == face;)
            at = cache.answers.erase(at);
        cache.closed.fetch_add(1, std::memory_order_release);
    }
    return freetype(face);
}
