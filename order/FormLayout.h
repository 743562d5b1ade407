#pragma once

// Distances of the order form in inches from the top-left corner of the printable area.
namespace form {
inline constexpr double kLeft = 0.5;         // X0, the left column
inline constexpr double kRight = 2.5;        // X1, the right column of the panel list
inline constexpr double kDateTop = 0.5;      // Y0
inline constexpr double kDetailStep = 0.4;   // S
inline constexpr double kPanelTop = 2.6;     // P0
inline constexpr double kPanelStep = 0.2;    // R
inline constexpr double kRibGap = 0.4;       // G
inline constexpr double kRibToSlider = 0.7;  // L
inline constexpr double kCommentTop = 8.7;   // C0, or one T below the panel list when that is lower
inline constexpr double kCommentStep = 0.25; // T
inline constexpr double kCellHeight = 0.17;  // F
} // namespace form

// A distance in device pixels: the product in double precision truncated toward zero. Each distance is
// truncated on its own and positions add them up, so 0.7 inch at 360 dpi is 251, not 252.
inline int PageDistance(double inches, int dpi)
{
    return static_cast<int>(inches * dpi);
}
