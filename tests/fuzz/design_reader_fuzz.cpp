#include "canopy/FabricPalette.h"
#include "designfile/DesignFile.h"
#include "engine/CanopySet.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A promise of the reader broken: the line that says which, then the fuzzer's report of the input.
void Require(bool holds, unsigned line = __builtin_LINE())
{
    if (holds)
        return;
    std::fprintf(stderr, "%s:%u: promise broken\n", __FILE__, line);
    std::abort();
}

bool SamePanels(const CCanopyView &a, const CCanopyView &b)
{
    if (a.PanelCount() != b.PanelCount())
        return false;
    for (int row = 0; row < a.PanelCount(); ++row) {
        if (a.Panel(row).colour != b.Panel(row).colour)
            return false;
    }
    return true;
}

bool AllWhite(const CCanopyView &view)
{
    for (int row = 0; row < view.PanelCount(); ++row) {
        if (view.Panel(row).colour != kWhite)
            return false;
    }
    return true;
}

} // namespace

// Any bytes may be opened. Whatever a file gave, saving it and opening the result must give it back:
// values, comment and every panel of the kind read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    OrderDetails details;
    CCanopySet canopies;
    const CanopyKind kind = DecodeDesignFile(bytes, details, canopies);
    if (kind < 0) {
        // -1 is the only negative result allowed, so callers can test for it.
        Require(kind == -1);
        Require(details.name.empty() && details.size.empty() && details.links.empty() &&
                details.lines.empty() && details.comment.empty());
        Require(AllWhite(*canopies.View(kSevenCell)) && AllWhite(*canopies.View(kNineCell)));
        return 0;
    }
    Require(kind == kSevenCell || kind == kNineCell);
    Require(details.comment.size() <= static_cast<std::size_t>(kMaxCommentLength));
    // The kinds are 0 and 1, so 1 - kind is the other one, which a file for this kind must not
    // colour.
    Require(AllWhite(*canopies.View(1 - kind)));

    const std::string saved = EncodeDesignFile(kind, details, canopies);
    OrderDetails reopenedDetails;
    CCanopySet reopened;
    Require(DecodeDesignFile(saved, reopenedDetails, reopened) == kind);
    Require(reopenedDetails.name == details.name);
    Require(reopenedDetails.size == details.size);
    Require(reopenedDetails.links == details.links);
    Require(reopenedDetails.lines == details.lines);
    Require(reopenedDetails.comment == details.comment);
    Require(SamePanels(*reopened.View(kind), *canopies.View(kind)));
    Require(EncodeDesignFile(kind, reopenedDetails, reopened) == saved);
    return 0;
}
