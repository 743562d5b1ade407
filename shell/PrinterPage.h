#pragma once

#include "order/PrintPage.h"

#include <QFont>

class QPainter;

// The order form's page on a painter that is active on a printer, or on any paint device: the device's
// resolution, and text placed by its top-left corner.
class PrinterPage : public PrintPage
{
public:
    explicit PrinterPage(QPainter &painter);

    int DpiX() const override;
    int DpiY() const override;
    // The device's width: a printer's printable area, an image's whole width.
    int PrintableWidth() const override;
    // Scales the face so that its cell, ascent plus descent, comes as close as it can to cellHeight.
    void SelectFont(std::string_view face, int cellHeight) override;
    // The text's advance in the selected font, or its ink where a glyph reaches past it, rounded up.
    int TextWidth(std::string_view utf8) const override;
    void DrawText(int x, int y, std::string_view utf8) override;

private:
    QPainter &painter;
    int ascent = 0;
};
