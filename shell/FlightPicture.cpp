#include "shell/FlightPicture.h"

#include "disk/DesignDisk.h"
#include "engine/CanopyView.h"
#include "engine/RasterSurface.h"
#include "flight/FlightFrame.h"
#include "flight/Wing.h"
#include "model/CanopyDesign.h"
#include "picture/PictureTexts.h"
#include "picture/PngEncoder.h"

#include <cstring>

Camera FlightCamera(const Wing &wing, FlightView view, QSize size, const FlightTurn &turn)
{
    const float aspect =
        size.height() > 0 ? static_cast<float>(size.width()) / static_cast<float>(size.height()) : 1.0f;
    Camera camera = CameraFor(view, wing, aspect);
    camera.Orbit(turn.azimuth, turn.elevation);
    camera.Zoom(turn.zoom);
    return camera;
}

std::vector<COLORREF> FlightColours(const CCanopyView &view)
{
    std::vector<COLORREF> colours;
    for (int row = 0; row < view.PanelCount(); ++row)
        colours.push_back(view.Panel(row).colour);
    return colours;
}

QImage FlightViewImage(const Wing &wing, const CCanopyView &canopy, FlightView view, Vision vision,
                       QSize size, const FlightTurn &turn)
{
    if (size.isEmpty())
        return {};
    RasterSurface surface(size.width(), size.height());
    FlightFrame frame;
    RenderFlight(wing, FlightColours(canopy), FlightCamera(wing, view, size, turn), surface, frame);
    if (vision != Vision::Normal)
        SimulateVision(surface, vision);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), surface.Bits() + static_cast<std::size_t>(y) * size.width(),
                    static_cast<std::size_t>(size.width()) * 4);
    return image;
}

QImage FlightViewImage(const CCanopyDesign &design, FlightView view, Vision vision, QSize size)
{
    const CCanopyView *canopy = design.Canopies().View(design.ShownKind());
    if (!canopy)
        return {};
    return FlightViewImage(BuildWing(design.ShownKind()), *canopy, view, vision, size);
}

FileError WriteFlightView(DesignDisk &disk, const std::string &path, const CCanopyDesign &design,
                          const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const PixelBlock block{reinterpret_cast<const std::uint32_t *>(rgb.constBits()), rgb.width(),
                           rgb.height(), static_cast<int>(rgb.bytesPerLine() / 4)};
    const std::string png = EncodePng(block, 1, DesignPictureTexts(design.ShownKind(), design.Canopies()));
    if (png.empty())
        return FileErrorReason::InputOutput;
    return disk.Replace(path, png);
}
