#pragma once

#include "canopy/CanopyTables.h"
#include "canopy/FabricPalette.h"
#include "flight/Camera.h"
#include "flight/Wing.h"

#include <string_view>
#include <vector>

// The panel table of a kind, its rows while the id is not 0.
inline std::vector<PanelRecord> TableOf(CanopyKind kind)
{
    std::vector<PanelRecord> rows;
    for (const PanelRecord &p : kind == kSevenCell ? SevenCellPanels() : NineCellPanels()) {
        if (p.id == 0)
            break;
        rows.push_back(p);
    }
    return rows;
}

inline int RowOf(CanopyKind kind, std::string_view name)
{
    const std::vector<PanelRecord> rows = TableOf(kind);
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (NameOf(rows[r]) == name)
            return static_cast<int>(r);
    return -1;
}

// A fabric of the palette for every row, neighbours different, none white or black.
inline std::vector<COLORREF> ColourfulDesign(CanopyKind kind)
{
    std::vector<COLORREF> colours;
    const std::size_t rows = TableOf(kind).size();
    for (std::size_t r = 0; r < rows; ++r)
        colours.push_back(FabricPalette[(r * 7 + 2) % kPaletteRows].colour);
    return colours;
}

// Where a point of the wing lands in a picture of width x height, as a camera looks.
struct PicturePoint {
    float x;
    float y;
};
inline PicturePoint Projected(const Camera &camera, Vec3 p, int width, int height)
{
    const Vec3 d = p - camera.Eye();
    const float depth = Dot(d, camera.Forward());
    const float focal = static_cast<float>(height) / 2 / std::tan(camera.fieldOfView / 2);
    return {static_cast<float>(width) / 2 + Dot(d, camera.Right()) * focal / depth,
            static_cast<float>(height) / 2 - Dot(d, camera.Up()) * focal / depth};
}

// The area-weighted centre of a row's surface.
inline Vec3 CentreOf(const Wing &wing, int row)
{
    Vec3 sum;
    float area = 0;
    for (const WingTriangle &t : wing.triangles) {
        if (t.row != row)
            continue;
        const Vec3 a = wing.points[t.corner[0]], b = wing.points[t.corner[1]], c = wing.points[t.corner[2]];
        const float w = 0.5f * Length(Cross(b - a, c - a));
        sum = sum + (a + b + c) * (w / 3);
        area += w;
    }
    return area > 0 ? sum * (1 / area) : Vec3{};
}
