#include "canopy/FabricPalette.h"
#include "design/DesignLine.h"
#include "engine/CanopySet.h"
#include "engine/CanopyView.h"

#include <istream>
#include <ostream>
#include <string_view>

namespace {

std::string_view CodeOf(const PaletteColor &row)
{
    return FixedText(row.code);
}

// The header written before a panel row, or nullptr. Names are compared whole, so only the first row
// of each group opens one.
const char *GroupHeaderBefore(std::string_view name)
{
    switch (HeadingBefore(name)) {
    case GroupHeading::Bottom:
        return "  Bottom:";
    case GroupHeading::Ribs:
        return "  Ribs:";
    case GroupHeading::Stabilizers:
        return "  Stabilizers:";
    case GroupHeading::Slider:
        return "  Slider:";
    case GroupHeading::None:
        break;
    }
    return nullptr;
}

} // namespace

int CCanopyView::WriteColors(std::ostream &out) const
{
    out << "\n  Top:\n";
    const int count = PanelCount();
    for (int row = 0; row < count; ++row) {
        const std::string_view name = NameOf(Panel(row));
        if (const char *header = GroupHeaderBefore(name))
            out << '\n' << header << '\n';

        const int found = FindPaletteIndex(Panel(row).colour);
        const std::string_view code = CodeOf(FabricPalette[found < 0 ? 0 : found]);
        // "%3s": right-aligned in three characters; every stored code fills them.
        out << name << ": ";
        for (std::size_t pad = code.size(); pad < 3; ++pad)
            out << ' ';
        out << code << '\n';
    }
    return 0;
}

int CCanopyView::ReadColors(std::istream &in)
{
    ResetColors();
    const int count = PanelCount();
    std::string line;
    while (ReadDesignLine(in, line)) {
        // Names are tried in table order; the leading space of " 1R" keeps it out of "11R".
        int row = 0;
        while (row < count && !LineContains(line, NameOf(Panel(row))))
            ++row;
        if (row == count)
            continue;

        for (int i = 0; i < kPaletteRows && FabricPalette[i].colour != CLR_INVALID; ++i) {
            if (LineContains(line, CodeOf(FabricPalette[i]))) {
                SetPanelColour(row, FabricPalette[i].colour);
                break;
            }
        }
    }
    MarkDirty();
    return 0;
}

int CCanopySet::WriteColors(CanopyKind kind, std::ostream &out) const
{
    const CCanopyView *view = View(kind);
    return view ? view->WriteColors(out) : 1;
}

int CCanopySet::ReadColors(CanopyKind kind, std::istream &in)
{
    CCanopyView *view = View(kind);
    return view ? view->ReadColors(in) : 1;
}
