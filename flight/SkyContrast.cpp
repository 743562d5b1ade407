#include "flight/SkyContrast.h"

#include "canopy/CanopyTables.h"
#include "engine/PanelPlace.h"
#include "flight/Wing.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(int level)
{
    const double c = level / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(COLORREF colour)
{
    return 0.2126 * Linear(RedOf(colour)) + 0.7152 * Linear(GreenOf(colour)) +
           0.0722 * Linear(BlueOf(colour));
}

double ContrastRatio(COLORREF a, COLORREF b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

SkyContrast BottomContrast(const Wing &wing, std::span<const COLORREF> colours)
{
    const PanelTable table = wing.kind == kNineCell ? NineCellPanels() : SevenCellPanels();
    const std::vector<double> areas = PanelAreas(wing);
    std::vector<std::pair<COLORREF, double>> fabrics; // in row order, so a tie keeps the earlier row
    for (std::size_t row = 0; row < areas.size() && row < table.size(); ++row) {
        if (PlaceOf(NameOf(table[row])).group != PanelGroup::Bottom)
            continue;
        const COLORREF fabric = (row < colours.size() ? colours[row] : kWhite) & 0xFFFFFFu;
        auto it = std::find_if(fabrics.begin(), fabrics.end(),
                               [fabric](const auto &f) { return f.first == fabric; });
        if (it == fabrics.end())
            fabrics.push_back({fabric, areas[row]});
        else
            it->second += areas[row];
    }
    SkyContrast result;
    double largest = -1;
    for (const auto &[fabric, area] : fabrics)
        if (area > largest + 1e-9) {
            largest = area;
            result.fabric = fabric;
        }
    result.clearSky = ContrastRatio(result.fabric, kClearSky);
    result.overcastSky = ContrastRatio(result.fabric, kOvercastSky);
    return result;
}
