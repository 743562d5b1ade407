/*
 * Records what an action did to a view as runs of changed pixels and changed panel colours, and
 * plays them back in either direction. Update compares its kept copy with the view, notes the
 * differences if a change is wanted, then overwrites the copy so that the next call starts from
 * the present state. Apply writes the before or after values straight into the picture.
 */
#include "engine/ViewChange.h"

#include "engine/CanopyView.h"

#include <algorithm>
#include <cstring>

void CViewCopy::Update(CCanopyView &view, CViewChange *change)
{
    const int count = view.PanelCount();
    // Compared before the copy is resized, so only rows present in both are recorded; on the first
    // call the copy is empty and none are.
    if (change) {
        for (int row = 0; row < std::min(static_cast<int>(colours.size()), count); ++row) {
            const COLORREF was = colours[static_cast<std::size_t>(row)];
            if (was != view.Panel(row).colour)
                change->colours.push_back({row, was, view.Panel(row).colour});
        }
        change->colours.shrink_to_fit();
    }
    colours.resize(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        colours[static_cast<std::size_t>(row)] = view.Panel(row).colour;

    const Rect written = view.TakePictureChanges();
    const RasterSurface *picture = view.Picture();
    if (!picture) {
        hadPicture = false;
        pixels.clear();
        return;
    }
    const int width = picture->Width();
    const std::size_t size = std::size_t(width) * picture->Height();
    // A picture of another size also lands here: it is copied whole and no runs are recorded.
    if (!hadPicture || pixels.size() != size) {
        // The first picture of the view: there is nothing to compare it with.
        if (change)
            change->redraw = !change->colours.empty();
        pixels.assign(picture->Bits(), picture->Bits() + size);
        hadPicture = true;
        return;
    }

    const Rect part{std::max(written.left, 0), std::max(written.top, 0), std::min(written.right, width),
                    std::min(written.bottom, picture->Height())};
    if (part.IsEmpty())
        return;
    for (int y = part.top; y < part.bottom; ++y) {
        std::uint32_t *was = pixels.data() + std::size_t(y) * width;
        const std::uint32_t *now = picture->Bits() + std::size_t(y) * width;
        const std::size_t bytes = std::size_t(part.right - part.left) * sizeof *now;
        if (std::memcmp(was + part.left, now + part.left, bytes) == 0)
            continue;
        // Without a change to fill in, the loop is skipped and the row is only copied.
        for (int x = part.left; change && x < part.right;) {
            if (was[x] == now[x]) {
                ++x;
                continue;
            }
            const int start = x;
            // A run ends where the old or the new word changes: A A B becoming C C C gives two
            // runs, of lengths 2 and 1, since a run holds one before and one after.
            while (x < part.right && was[x] == was[start] && now[x] == now[start])
                ++x;
            change->pixels.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(start),
                                      static_cast<std::uint16_t>(x - start), was[start], now[start]});
            change->bounds = UnionRect(change->bounds, {start, y, x, y + 1});
        }
        std::memcpy(was + part.left, now + part.left, bytes);
    }
    if (change)
        change->pixels.shrink_to_fit();
}

void CViewChange::Apply(CCanopyView &view, bool forward) const
{
    for (const ColourChange &c : colours)
        view.SetPanelColour(c.row, forward ? c.after : c.before);
    // The panel colours are already set here, and the redraw depends on them because there are no
    // runs to write.
    if (redraw) {
        view.MarkDirty();
        return;
    }
    if (pixels.empty())
        return;
    RasterSurface *picture = view.EditPicture(bounds);
    if (!picture)
        return;
    for (const PixelRun &run : pixels) {
        std::uint32_t *at = picture->Bits() + std::size_t(run.y) * picture->Width() + run.x;
        std::fill(at, at + run.length, forward ? run.after : run.before);
    }
}

std::size_t CViewChange::Bytes() const
{
    // Counts capacity, not size, which is why Update shrinks both vectors.
    return pixels.capacity() * sizeof(PixelRun) + colours.capacity() * sizeof(ColourChange);
}
