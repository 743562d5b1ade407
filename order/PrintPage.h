#pragma once

#include <string_view>

// The page the order form is laid out on: its resolution, the width it can print on, one font, and text
// at a point. The printer implements it in the shell; tests record what was drawn.
class PrintPage
{
public:
    virtual ~PrintPage() = default;

    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    // The width of the printable area in device pixels; x = 0 is its left edge.
    virtual int PrintableWidth() const = 0;
    // cellHeight is the character cell height in device pixels, internal leading included.
    virtual void SelectFont(std::string_view face, int cellHeight) = 0;
    // How far UTF-8 text drawn in the selected font reaches to the right of its x, in device pixels.
    virtual int TextWidth(std::string_view utf8) const = 0;
    // Draws UTF-8 text with its top-left corner at (x, y) in the selected font.
    virtual void DrawText(int x, int y, std::string_view utf8) = 0;
};
