#pragma once

#include "canopy/Colour.h"

#include <cstdint>
#include <span>
#include <vector>

class RasterSurface;
struct Camera;
struct Wing;

// A triangle of a picture of the wing, already lit: pixel coordinates (x to the right, y down, pixel
// (0, 0) covering 0..1), and per corner 1 / its distance along the view axis, larger nearer.
struct ScreenTriangle {
    float x[3];
    float y[3];
    float depth[3];
    COLORREF colour;
    int row;            // the panel row; -1 for a line or a riser
    std::uint8_t seams; // bit k: the edge from corner k to corner k + 1 is a seam
};

// The wing's cloth, lines and risers as a picture of width x height would show them, in the wing's
// order, lines after the cloth; what lies partly behind the eye is left out. colours holds the fabric
// of each panel row (a missing row is white). A face turned to the sun shows its fabric's own colour,
// every other face a darker shade of the same colour.
std::vector<ScreenTriangle> ProjectWing(const Wing &wing, std::span<const COLORREF> colours,
                                        const Camera &camera, int width, int height);

// The panel-id buffer of the last frame drawn with it, and the scratch the renderer keeps between frames
// so that a frame of the same size allocates nothing.
class FlightFrame
{
public:
    int Width() const { return width; }
    int Height() const { return height; }
    // The panel row (of the kind's table) shown at pixel (x, y): of the panel most of the pixel shows;
    // -1 for sky, ground, a line, a riser or a point outside the frame. This is what a click picks.
    int PanelAt(int x, int y) const;
    // Whether the pixel shows more than one thing (an outline, a line across cloth): its colour is a
    // mix. Every other pixel of a panel shows that panel's fabric, lit and perhaps darkened by a seam.
    bool IsMixed(int x, int y) const;

private:
    friend void RenderFlight(const Wing &, std::span<const COLORREF>, const Camera &, RasterSurface &,
                             FlightFrame &);

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ids;  // row + 1 or 0, with kMixed
    std::vector<float> sampleDepth; // 2 x 2 samples a pixel
    std::vector<std::uint16_t> samplePrimitive;
    std::vector<ScreenTriangle> triangles;
    std::vector<std::uint32_t> background; // of one row
};

// Draws the wing in flight over the whole of surface, and from the same pass its panel ids into frame,
// which takes the surface's size: a depth buffer of 2 x 2 samples a pixel, so edges are smoothed; the
// seams as thin dark lines; behind it the sky (kClearSky straight overhead, paler to the horizon) or the
// ground, as the eye looks up or down. colours holds the fabric of each panel row of the wing's kind, as
// a view's panel table holds them (white, not coloured, is white cloth). The same wing, colours, camera
// and size give the same bytes. A frame of 800 x 450 takes about 4 ms on one core, so a drag redraws at
// every step; for a colour-blind eye run SimulateVision on the surface afterwards, the ids stay.
void RenderFlight(const Wing &wing, std::span<const COLORREF> colours, const Camera &camera,
                  RasterSurface &surface, FlightFrame &frame);
