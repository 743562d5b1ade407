#pragma once

#include "canopy/Colour.h"
#include "flight/Vec3.h"

#include <cstdint>
#include <vector>

// A triangle of the wing's cloth. Its corners index Wing::points; row is the row of the kind's panel
// table whose fabric it shows (every triangle has one). Bit k of seams marks the edge from corner k to
// corner k + 1 as a seam, drawn as a thin dark line.
struct WingTriangle {
    int corner[3];
    std::int8_t row;
    std::uint8_t seams;
    // A skin triangle: its corners run anticlockwise seen from outside the wing, and its other side is
    // the inside of a cell, seen only through the mouths and drawn darker. Ribs, stabilizers and the
    // slider look the same from both sides.
    bool outside;
};

// A suspension line or a riser: a straight dark cord between two points, of no panel.
struct WingCord {
    int from;
    int to;
    float width; // metres; drawn at least a thin line wide however far it is
};

// The wing of a kind in flight, with its lines, slider and risers, in metres in the frame of Vec3. The
// cells run across the span from the pilot's right tip to his left one as the drawing shows them from
// the front: for seven cells 6 4 2 1 3 5 7, so the drawing's left is the pilot's right (x > 0). Rib k of
// the table stands at the k-th of the 2n + 1 rib places counted from the pilot's right tip; the places at
// the cells' edges carry the lines, the ones between them only shape the cell. "1S" hangs under rib 1 and
// "2S" under the last rib. Each panel is one surface; the surface of a panel and that of the panel the
// drawing pairs it with are mirror images in the plane x = 0.
struct Wing {
    CanopyKind kind = -1;
    int cells = 0;
    int ribs = 0;
    float chord = 0;      // at the centre cell
    float span = 0;       // laid flat
    float lineLength = 0; // from the centre of the bottom skin to the risers' tops
    std::vector<Vec3> points;
    std::vector<WingTriangle> triangles;
    std::vector<WingCord> cords;
};

// The wing of a kind from its panel tables. An unknown kind gives a wing without a triangle.
Wing BuildWing(CanopyKind kind);

// The area in square metres of each row's surface, indexed by the kind's panel row.
std::vector<double> PanelAreas(const Wing &wing);
