#include "engine/ViewChange.h"

#include "engine/CanopyView.h"

#include <algorithm>
#include <cstring>

void ViewState::Take(const CCanopyView &view)
{
    const RasterSurface *picture = view.Picture();
    hadPicture = picture != nullptr;
    if (picture)
        pixels.assign(picture->Bits(), picture->Bits() + std::size_t(picture->Width()) * picture->Height());
    else
        pixels.clear();
    colours.resize(static_cast<std::size_t>(view.PanelCount()));
    for (int row = 0; row < view.PanelCount(); ++row)
        colours[static_cast<std::size_t>(row)] = view.Panel(row).colour;
}

CViewChange::CViewChange(const ViewState &before, const CCanopyView &after)
{
    const int count = std::min(static_cast<int>(before.colours.size()), after.PanelCount());
    for (int row = 0; row < count; ++row) {
        const COLORREF was = before.colours[static_cast<std::size_t>(row)];
        if (was != after.Panel(row).colour)
            colours.push_back({row, was, after.Panel(row).colour});
    }

    const RasterSurface *picture = after.Picture();
    if (!before.hadPicture || !picture) {
        redraw = !colours.empty();
        return;
    }
    const int width = picture->Width();
    for (int y = 0; y < picture->Height(); ++y) {
        const std::uint32_t *was = before.pixels.data() + std::size_t(y) * width;
        const std::uint32_t *now = picture->Bits() + std::size_t(y) * width;
        if (std::memcmp(was, now, std::size_t(width) * sizeof *now) == 0)
            continue;
        for (int x = 0; x < width;) {
            if (was[x] == now[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && was[x] == was[start] && now[x] == now[start])
                ++x;
            pixels.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(start),
                              static_cast<std::uint16_t>(x - start), was[start], now[start]});
        }
    }
    pixels.shrink_to_fit();
    colours.shrink_to_fit();
}

void CViewChange::Apply(CCanopyView &view, bool forward) const
{
    for (const ColourChange &c : colours)
        view.SetPanelColour(c.row, forward ? c.after : c.before);
    if (redraw) {
        view.MarkDirty();
        return;
    }
    RasterSurface *picture = view.Picture();
    if (!picture)
        return;
    for (const PixelRun &run : pixels) {
        std::uint32_t *at = picture->Bits() + std::size_t(run.y) * picture->Width() + run.x;
        std::fill(at, at + run.length, forward ? run.after : run.before);
    }
}

std::size_t CViewChange::Bytes() const
{
    return pixels.capacity() * sizeof(PixelRun) + colours.capacity() * sizeof(ColourChange);
}
