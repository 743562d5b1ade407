#pragma once

#include "disk/FileErrorReason.h"
#include "flight/Camera.h"
#include "flight/ColourVision.h"

#include <QImage>
#include <QSize>

#include <string>
#include <vector>

class CCanopyDesign;
class CCanopyView;
class DesignDisk;
struct Wing;

// How far the user turned and zoomed a view from its named camera. The named camera is made for the
// picture's shape, so a turn applies alike to the window's frame and to an export of another size.
struct FlightTurn {
    float azimuth = 0;
    float elevation = 0;
    float zoom = 1; // below 1 closer
};

// The camera of a picture of width x height: the view's own, turned.
Camera FlightCamera(const Wing &wing, FlightView view, QSize size, const FlightTurn &turn = {});

// The fabric of each panel row of the view's table, as the renderer takes them.
std::vector<COLORREF> FlightColours(const CCanopyView &view);

// The one picture of a view of the canopy in flight, for the flight window, its export, the command
// line and a printed page alike: the wing of the canopy's kind with the view's colours, seen from the
// named view (turned by `turn`) as `vision` sees it, `size` pixels. The same arguments give the same
// pixels. A null image for an empty size.
QImage FlightViewImage(const Wing &wing, const CCanopyView &canopy, FlightView view, Vision vision,
                       QSize size, const FlightTurn &turn = {});
// The same of the design's shown kind, the wing built for the call.
QImage FlightViewImage(const CCanopyDesign &design, FlightView view, Vision vision, QSize size);

// The picture as a PNG file at `path` (the bytes of its name) through `disk`, replacing it whole; the
// texts of the design's picture go with it. A picture that cannot be encoded is an input/output error,
// and the old file stays.
FileError WriteFlightView(DesignDisk &disk, const std::string &path, const CCanopyDesign &design,
                          const QImage &picture);

// The largest side the command line and the export take. A frame keeps depth and ids for 2 x 2 samples
// a pixel, about 30 bytes a pixel: 4096 x 4096 is half a gigabyte, the most a run of one job per
// processor should ask for.
inline constexpr int kMaxFlightViewSide = 4096;
