#pragma once

#include "canopy/FabricPalette.h"

#include <algorithm>
#include <array>

// FabricPalette is process-wide; a test that samples or edits it keeps one of these so the next test
// starts from the defaults again.
class PaletteSnapshot
{
public:
    PaletteSnapshot() { std::copy(std::begin(FabricPalette), std::end(FabricPalette), saved.begin()); }
    ~PaletteSnapshot() { Restore(); }
    PaletteSnapshot(const PaletteSnapshot &) = delete;
    PaletteSnapshot &operator=(const PaletteSnapshot &) = delete;

    // Puts the palette back as it was when the snapshot was taken.
    void Restore() const { std::copy(saved.begin(), saved.end(), std::begin(FabricPalette)); }

private:
    std::array<PaletteColor, kPaletteRows + 1> saved;
};
