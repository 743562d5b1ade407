#pragma once

#include "engine/CanopyView.h"
#include "engine/RasterSurface.h"
#include "model/DialogUnits.h"

// The main window's client area. The window is 451 x 212 dialog units; the areas painted on the
// surface are fixed client pixels whatever a dialog unit measures, the controls are placed in units.
inline constexpr int kClientWidth = DialogUnitsToPixelsX(451);
inline constexpr int kClientHeight = DialogUnitsToPixelsY(212);

// The drawing area: a raised frame with the canopy inside, the block the view's picture copies.
inline constexpr Rect kDrawRect{kDrawAreaLeft, kDrawAreaTop, kDrawAreaLeft + kDrawAreaWidth,
                                kDrawAreaTop + kDrawAreaHeight};
// The canopy's drawing origin handed to the views.
inline constexpr int kOriginX = 10;
inline constexpr int kOriginY = 13;
// The colour in hand, with its fabric's name.
inline constexpr Rect kSwatchRect{10, 230, 295, 250};
// The two legend texts in an etched frame to the right of the swatch.
inline constexpr Rect kLegendRect{kSwatchRect.right + 5, kSwatchRect.top, kSwatchRect.right + 370,
                                  kSwatchRect.bottom + 65};
// The second legend text starts this far below the first.
inline constexpr int kLegendLineStep = 33;
// The left 285 columns of the palette picture, and the white row below it.
inline constexpr Rect kPaletteRect{10, 255, 295, 315};
// The palette picture as it is held for the window: 314 x 59 pixels and one white row below.
inline constexpr int kPaletteBitmapWidth = 314;
inline constexpr int kPaletteBitmapHeight = kPaletteRect.bottom - kPaletteRect.top;
// The white fabric's swatch, which looks like the ground between the swatches: only here does a white
// pixel count as a pick of white.
inline constexpr Rect kWhiteSwatchRect{42, 286, 67, kPaletteRect.bottom};

// Control ids and where each control sits, in dialog units converted once.
enum ControlId : int {
    kIdTabCtrl = 1001,
    kIdColors = 1012,
    kIdClear = 1005,
    kIdOptions = 1019,
    kIdPrint = 1010,
    kIdExit = 1040,
    kIdMatchRibs = 1033,
};

inline constexpr Rect kTabCtrlRect = DialogUnitRect(7, 7, 360, 14);
inline constexpr Rect kMatchRibsRect = DialogUnitRect(46, 110, 189, 11);

struct ButtonPlace {
    ControlId id;
    Rect rect;
};
// The push buttons in their tab order, which follows the tab control. Their texts are the shell's.
inline constexpr ButtonPlace kButtons[] = {
    {kIdColors, DialogUnitRect(383, 21, 50, 15)},  {kIdClear, DialogUnitRect(383, 41, 50, 15)},
    {kIdOptions, DialogUnitRect(383, 61, 50, 15)}, {kIdPrint, DialogUnitRect(383, 81, 50, 15)},
    {kIdExit, DialogUnitRect(383, 111, 50, 15)},
};

// Menu command ids; the three file commands keep the standard ids of open-new, save and print.
enum CommandId : int {
    kCmdOpen = 32773,
    kCmdSave = 57603,
    kCmdClear = 57600,
    kCmdOptions = 32781,
    kCmdPrint = 57607,
    kCmdExit = 32774,
    kCmdColors = 32780,
    kCmdAbout = 32776,
    // The «Правка» menu; undo and redo take the class library's standard ids as well.
    kCmdUndo = 57643,
    kCmdRedo = 57644,
    kCmdMirror = 32802,
    // The program's own «Файл» items, beside the menu: after Print, before its separator.
    kCmdExportPicture = 32800,
    kCmdPrintPreview = 32801,
    // The submenu of the designs last saved or opened, just after «Открыть...».
    kCmdRecentFiles = 32803,
    // The «Вид» menu, after «Правка».
    kCmdFlightView = 32804,
    // «Отправить изготовителю...», after the preview.
    kCmdSendToMaker = 32820,
};

// A release counts inside an area only past its left and top edges and before its right and bottom ones.
constexpr bool ClickInside(const Rect &area, int x, int y)
{
    return area.left < x && x < area.right && area.top < y && y < area.bottom;
}
