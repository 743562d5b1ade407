#pragma once

#include <string_view>

// Where a panel sits on the canopy, read from its name: "kT" and "kB" are the top and bottom panels of
// cell k (cell 1 in the middle, even cells to the left, odd to the right), " kR" and "kR" rib k counted
// from the left, "1S" the left and "2S" the right stabilizer, "SL" the slider.
enum class PanelGroup { Top, Bottom, Rib, Stabilizer, Slider, None };

struct PanelPlace {
    PanelGroup group = PanelGroup::None;
    int number = 0; // the cell, the rib or the stabilizer; 0 for the slider
};

PanelPlace PlaceOf(std::string_view name);
