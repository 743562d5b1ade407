#include "canopy/FabricPalette.h"
#include "designfile/DesignLine.h"
#include "engine/CanopySet.h"
#include "engine/CanopyView.h"

#include <algorithm>
#include <array>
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
    // The names and codes are measured once, not for every line: a file may hold millions of lines.
    const int count = PanelCount();
    std::array<std::string_view, kMaxPanelRows> names;
    std::size_t shortest = std::string_view::npos;
    for (int row = 0; row < count; ++row) {
        names[static_cast<std::size_t>(row)] = NameOf(Panel(row));
        shortest = std::min(shortest, names[static_cast<std::size_t>(row)].size());
    }
    std::array<std::string_view, kPaletteRows> codes;
    int codeCount = 0;
    while (codeCount < kPaletteRows && FabricPalette[codeCount].colour != CLR_INVALID) {
        codes[static_cast<std::size_t>(codeCount)] = CodeOf(FabricPalette[codeCount]);
        ++codeCount;
    }

    std::string line;
    while (ReadDesignLine(in, line)) {
        // A line shorter than every name names no panel.
        if (line.size() < shortest)
            continue;
        // Names are tried in table order; the leading space of " 1R" keeps it out of "11R".
        int row = 0;
        while (row < count && !LineContains(line, names[static_cast<std::size_t>(row)]))
            ++row;
        if (row == count)
            continue;

        for (int i = 0; i < codeCount; ++i) {
            if (LineContains(line, codes[static_cast<std::size_t>(i)])) {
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
