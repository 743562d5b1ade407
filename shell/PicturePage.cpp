#include "shell/PicturePage.h"

#include "canopy/FabricPalette.h"
#include "engine/CanopyView.h"
#include "engine/PanelMap.h"
#include "engine/RasterSurface.h"
#include "flight/FlightFrame.h"
#include "flight/Wing.h"
#include "model/CanopyDesign.h"
#include "model/ClientLayout.h"
#include "order/Cp1251.h"
#include "order/FormLayout.h"
#include "picture/DesignPicture.h"
#include "shell/FlightPicture.h"
#include "shell/PrinterPage.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kHeadingCell = 0.3;   // inches
constexpr double kLabelCell = 0.11;    // inches; small enough for the drawing's top panels
constexpr double kLabelPadding = 0.02; // inches of the panel kept clear around a label
constexpr double kCaptionGap = 0.04;   // between a caption and its picture
constexpr double kPictureGap = 0.25;   // between a picture and the next caption
constexpr double kHeadingGap = 0.3;    // below the heading
// The flight views are rendered at one size for every printer, so the page looks the same at any
// resolution: about 200 pixels an inch across the page's width.
const QSize kFlightSize(1600, 700);
constexpr int kDrawingBlock = 4;

QString Decoded(const std::string &cp1251)
{
    return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

QString Heading(const OrderDetails &details)
{
    // An empty detail shows the form's blank, so the maker sees that it was left out.
    const QString name = details.name.empty() ? QStringLiteral("___________________") : Decoded(details.name);
    const QString size = details.size.empty() ? QStringLiteral("_____") : Decoded(details.size);
    return name + QLatin1Char(' ') + size;
}

QString CodeOf(COLORREF colour)
{
    const int index = FindPaletteIndex(colour);
    return QString::fromLatin1(FabricPalette[index < 0 ? 0 : index].code);
}

// Black on a light colour, white on a dark one.
QColor InkFor(double red, double green, double blue)
{
    const double luma = 0.299 * red + 0.587 * green + 0.114 * blue;
    return luma >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

PagePicture Drawing(const CCanopyDesign &design)
{
    PagePicture picture;
    picture.caption = QStringLiteral("FRONT");
    const CanopyCutout cutout = CutOutCanopy(design.Surface());
    if (cutout.pixels.empty())
        return picture;
    QImage image(cutout.width, cutout.height, QImage::Format_ARGB32);
    for (int y = 0; y < cutout.height; ++y)
        std::memcpy(image.scanLine(y), cutout.pixels.data() + static_cast<std::size_t>(y) * cutout.width,
                    static_cast<std::size_t>(cutout.width) * 4);
    picture.image = image;
    picture.block = kDrawingBlock;
    const CPanelMap map(design.ShownKind(), kOriginX, kOriginY);
    picture.panels.width = cutout.width;
    picture.panels.height = cutout.height;
    picture.panels.rows.reserve(static_cast<std::size_t>(cutout.width) * cutout.height);
    for (int y = 0; y < cutout.height; ++y)
        for (int x = 0; x < cutout.width; ++x)
            picture.panels.rows.push_back(static_cast<std::int8_t>(
                map.PanelAt(kDrawAreaLeft + cutout.left + x, kDrawAreaTop + cutout.top + y)));
    return picture;
}

PagePicture InFlight(const Wing &wing, const CCanopyView &canopy, FlightView view, const QString &caption)
{
    PagePicture picture;
    picture.caption = caption;
    picture.image = FlightViewImage(wing, canopy, view, Vision::Normal, kFlightSize);
    // The panel of each pixel, from a frame of the same camera and size; a pixel that mixes a panel
    // with a seam or an outline belongs to none, so no label touches one.
    RasterSurface surface(kFlightSize.width(), kFlightSize.height());
    FlightFrame frame;
    RenderFlight(wing, FlightColours(canopy), FlightCamera(wing, view, kFlightSize), surface, frame);
    picture.panels.width = frame.Width();
    picture.panels.height = frame.Height();
    picture.panels.rows.reserve(static_cast<std::size_t>(frame.Width()) * frame.Height());
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            picture.panels.rows.push_back(
                static_cast<std::int8_t>(frame.IsMixed(x, y) ? -1 : frame.PanelAt(x, y)));
    return picture;
}

// The labels of a picture already placed on the page, in the painter's current font.
void Label(PagePicture &picture, const CCanopyView &canopy, const PrinterPage &page, int cell, int padding)
{
    if (picture.image.isNull() || picture.place.isEmpty())
        return;
    const double sx = static_cast<double>(picture.place.width()) / picture.image.width();
    const double sy = static_cast<double>(picture.place.height()) / picture.image.height();
    // Every code is three letters of a fixed-pitch face, so one box serves them all.
    const int textWidth = page.TextWidth("WWW");
    const int boxWidth = static_cast<int>(std::ceil((textWidth + 2 * padding) / sx));
    const int boxHeight = static_cast<int>(std::ceil((cell + 2 * padding) / sy));
    for (const LabelPlace &place : PlaceLabels(picture.panels, boxWidth, boxHeight)) {
        if (place.row >= canopy.PanelCount())
            continue;
        double red = 0, green = 0, blue = 0;
        for (int y = place.y; y < place.y + boxHeight; ++y)
            for (int x = place.x; x < place.x + boxWidth; ++x) {
                const QRgb rgb = picture.image.pixel(x, y);
                red += qRed(rgb);
                green += qGreen(rgb);
                blue += qBlue(rgb);
            }
        const double n = static_cast<double>(boxWidth) * boxHeight;
        // The box on the page lies inside the pixels it was placed on: its edges are rounded inwards.
        const int left = picture.place.left() + static_cast<int>(std::ceil(place.x * sx));
        const int top = picture.place.top() + static_cast<int>(std::ceil(place.y * sy));
        const int right = picture.place.left() + static_cast<int>(std::floor((place.x + boxWidth) * sx));
        const int bottom = picture.place.top() + static_cast<int>(std::floor((place.y + boxHeight) * sy));
        picture.labels.push_back({place.row, CodeOf(canopy.Panel(place.row).colour),
                                  QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                                  InkFor(red / n, green / n, blue / n)});
    }
}

} // namespace

PicturePage LayOutPicturePage(QPainter &painter, const CCanopyDesign &design)
{
    PicturePage page;
    PrinterPage printer(painter);
    const int dpiX = printer.DpiX(), dpiY = printer.DpiY();
    const int left = PageDistance(form::kLeft, dpiX);
    const int top = PageDistance(form::kDateTop, dpiY);
    const int width = std::max(1, printer.PrintableWidth() - 2 * left);
    const int bottom = painter.device()->height() - PageDistance(form::kDateTop, dpiY);

    page.heading = Heading(design.Details());
    page.headingAt = QPoint(left, top);
    page.headingCell = PageDistance(kHeadingCell, dpiY);
    page.captionCell = PageDistance(form::kCellHeight, dpiY);
    page.labelCell = PageDistance(kLabelCell, dpiY);

    const CCanopyView *canopy = design.Canopies().View(design.ShownKind());
    if (!canopy)
        return page;
    const Wing wing = BuildWing(design.ShownKind());
    page.pictures.push_back(Drawing(design));
    page.pictures.push_back(InFlight(wing, *canopy, FlightView::Below, QStringLiteral("FROM BELOW")));
    page.pictures.push_back(InFlight(wing, *canopy, FlightView::Above, QStringLiteral("FROM ABOVE")));

    // Every picture as wide as the form's lines, unless together they are taller than the page holds:
    // then all are made smaller alike, and centred.
    const int captionStep = page.captionCell + PageDistance(kCaptionGap, dpiY);
    const int gap = PageDistance(kPictureGap, dpiY);
    const int firstCaption = top + page.headingCell + PageDistance(kHeadingGap, dpiY);
    double fullHeights = 0;
    int fixed = 0;
    for (const PagePicture &picture : page.pictures) {
        fixed += captionStep + gap;
        if (!picture.image.isNull())
            fullHeights += static_cast<double>(width) * picture.image.height() / picture.image.width();
    }
    const double room = bottom - firstCaption - fixed + gap;
    const double scale = fullHeights > 0 ? std::clamp(room / fullHeights, 0.0, 1.0) : 1.0;

    int y = firstCaption;
    for (PagePicture &picture : page.pictures) {
        const int pictureWidth = static_cast<int>(width * scale);
        const int x = left + (width - pictureWidth) / 2;
        picture.captionAt = QPoint(x, y);
        y += captionStep;
        if (!picture.image.isNull()) {
            const int pictureHeight = static_cast<int>(static_cast<double>(pictureWidth) *
                                                       picture.image.height() / picture.image.width());
            picture.place = QRect(x, y, pictureWidth, pictureHeight);
            y += pictureHeight;
        }
        y += gap;
    }

    printer.SelectFont("Courier", page.labelCell);
    const int padding = PageDistance(kLabelPadding, dpiY);
    for (PagePicture &picture : page.pictures)
        Label(picture, *canopy, printer, page.labelCell, padding);
    return page;
}

void DrawPicturePage(QPainter &painter, const PicturePage &page)
{
    painter.save();
    // The panels' colours are the design's, so no picture may be stored with a lossy compression.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PrinterPage printer(painter);
    printer.SelectFont("Courier", page.headingCell);
    printer.DrawText(page.headingAt.x(), page.headingAt.y(), page.heading.toStdString());
    printer.SelectFont("Courier", page.captionCell);
    for (const PagePicture &picture : page.pictures)
        printer.DrawText(picture.captionAt.x(), picture.captionAt.y(), picture.caption.toStdString());
    for (const PagePicture &picture : page.pictures) {
        if (picture.place.isEmpty())
            continue;
        painter.drawImage(picture.place,
                          picture.block > 1
                              ? picture.image.scaled(picture.image.size() * picture.block,
                                                     Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              : picture.image);
    }
    printer.SelectFont("Courier", page.labelCell);
    for (const PagePicture &picture : page.pictures)
        for (const PageLabel &label : picture.labels) {
            const int textWidth = printer.TextWidth(label.code.toStdString());
            painter.setPen(label.ink);
            printer.DrawText(label.box.left() + (label.box.width() - textWidth) / 2,
                             label.box.top() + (label.box.height() - page.labelCell) / 2,
                             label.code.toStdString());
        }
    painter.restore();
}
