#pragma once

#include "picture/PanelLabels.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class CCanopyDesign;
class QPainter;

// A panel's label as the page shows it: the fabric's code, centred in its box, in an ink that reads on
// the panel's colour.
struct PageLabel {
    int row;
    QString code;
    QRect box; // device pixels; every pixel of the picture under it shows the panel
    QColor ink;
};

// One picture of the page, its caption above it.
struct PagePicture {
    QString caption;
    // The picture at its own size, pixel for pixel as the window or the flight window shows it, and its
    // pixels by panel row.
    QImage image;
    PanelIdMap panels;
    // Where the picture is drawn, device pixels.
    QRect place;
    // The picture is handed to the device with each pixel made a block of block x block pixels, so a
    // viewer that smooths what it enlarges leaves the drawing's lines sharp.
    int block = 1;
    QPoint captionAt; // its top-left corner
    std::vector<PageLabel> labels;
};

// The second page of the form: the canopy's model and size as a heading, then the drawing as the
// window shows it and the canopy in flight from below and from above, each panel labelled with its
// fabric's code where the label fits inside it. Its words are the form's, whatever the user's
// language.
struct PicturePage {
    QString heading;
    QPoint headingAt;
    int headingCell = 0; // the heading's character cell height, device pixels
    int captionCell = 0;
    int labelCell = 0;
    std::vector<PagePicture> pictures;
};

// The picture page of the design's shown kind laid out for the device the painter is active on, inside
// its printable area and the form's margins; the same design and device give the same page. The
// painter's font is left as the page's last.
PicturePage LayOutPicturePage(QPainter &painter, const CCanopyDesign &design);

// Draws the page laid out for the painter's device, on the page the painter is on.
void DrawPicturePage(QPainter &painter, const PicturePage &page);
