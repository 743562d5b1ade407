#include "model/CanopyDesign.h"
#include "model/RecoveryCopy.h"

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

bool SameTexts(const OrderDetails &a, const OrderDetails &b)
{
    return a.name == b.name && a.size == b.size && a.links == b.links && a.lines == b.lines &&
           a.comment == b.comment;
}

} // namespace

// Any bytes may lie in the folder of copies. A copy that is read holds what the reader promises (texts
// and names within their bounds, each kind's number of panels); written again it reads back the same
// copy, and those bytes are written back the same. Recovered into a design, what its Save writes its
// Open reads back the same, texts and colours, and the copy the design then keeps reads back as it is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static CCanopyDesign recovered;
    static CCanopyDesign reopened;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<RecoveryCopy> copy = DecodeRecoveryCopy(bytes);
    if (!copy)
        return 0;
    Require(copy->owner.pid > 0 && copy->written >= 0);
    Require(copy->shownKind == kSevenCell || copy->shownKind == kNineCell);
    for (std::size_t k = 0; k < 2; ++k) {
        Require(copy->files[k].size() <= 4096 && copy->files[k].find('\0') == std::string::npos);
        Require(copy->colours[k].size() ==
                static_cast<std::size_t>(
                    recovered.Canopies().View(k == 0 ? kSevenCell : kNineCell)->PanelCount()));
        for (const COLORREF colour : copy->colours[k])
            Require(colour <= 0xffffffu);
    }
    for (const std::string *text : {&copy->details.name, &copy->details.size, &copy->details.links,
                                    &copy->details.lines, &copy->details.comment})
        Require(text->size() <= (std::size_t(1) << 20) && text->size() < size);

    const std::string written = EncodeRecoveryCopy(*copy);
    const std::optional<RecoveryCopy> again = DecodeRecoveryCopy(written);
    Require(again && *again == *copy);
    Require(EncodeRecoveryCopy(*again) == written);

    recovered.Recover(*copy);
    Require(recovered.ShownKind() == copy->shownKind);
    const OrderDetails within = WithinDesignLimits(copy->details);
    Require(SameTexts(recovered.Details(), within));
    Require(WithinDesignLimits(within) == within);
    const std::string saved = recovered.SaveBytes();
    Require(reopened.Open(saved, "reopened.txt") == recovered.ShownKind());
    Require(SameTexts(reopened.Details(), recovered.Details()));
    const CCanopyView &mine = *recovered.Canopies().View(recovered.ShownKind());
    const CCanopyView &theirs = *reopened.Canopies().View(recovered.ShownKind());
    for (int row = 0; row < mine.PanelCount(); ++row)
        Require(mine.Panel(row).colour == theirs.Panel(row).colour);
    Require(reopened.SaveBytes() == saved);

    const RecoveryCopy kept = CopyOfDesign(recovered, copy->owner, copy->written);
    const std::optional<RecoveryCopy> keptAgain = DecodeRecoveryCopy(EncodeRecoveryCopy(kept));
    Require(keptAgain && *keptAgain == kept);
    return 0;
}
