// CMainDlg: the keyboard's way to the canopy and the palette, which take the focus after the controls,
// and the menu bar's key. The moves and the marks are the core's (model/KeyboardFocus); the texts a
// screen reader hears are the tooltips'.
#include "app/ClientArea.h"
#include "app/FocusArea.h"
#include "app/MainDlg.h"
#include "app/MenuKeys.h"
#include "canopy/FabricPalette.h"
#include "engine/PanelMap.h"
#include "model/ClientLayout.h"
#include "model/KeyboardFocus.h"
#include "model/PanelDescription.h"

#include <QCheckBox>
#include <QMenuBar>

void CMainDlg::BuildFocusAreas()
{
    const auto shownView = [this] { return design.Canopies().View(design.ShownKind()); };
    const auto seed = [shownView](int row) {
        const FocusPoint p = SeedPoint(*shownView(), row);
        return QPoint(p.x, p.y);
    };
    FocusArea::Items canopy;
    canopy.count = [shownView] { return shownView() ? shownView()->PanelCount() : 0; };
    canopy.move = [shownView](int row, Arrow arrow) { return PanelInDirection(*shownView(), row, arrow); };
    canopy.point = seed;
    canopy.text = [this, seed](int row) { return ToolTipAt(seed(row)); };
    canopy.markBounds = [this](int row) { return PanelBounds(design.PanelMap(design.ShownKind()), row); };
    canopy.onMark = [this](int row, int x, int y) {
        return OnPanelMark(design.PanelMap(design.ShownKind()), row, x, y);
    };
    canopy.itemAt = [this](int x, int y) { return design.PanelMap(design.ShownKind()).PanelAt(x, y); };
    canopyFocus = new FocusArea(kDrawRect, std::move(canopy), clientArea);
    canopyFocus->setObjectName(QStringLiteral("canopy"));
    canopyFocus->setAccessibleName(tr("Рисунок купола"));

    FocusArea::Items palette;
    palette.count = [] { return kPaletteRows; };
    palette.move = [](int swatch, Arrow arrow) { return SwatchInDirection(swatch, arrow); };
    palette.point = [](int swatch) {
        return QPoint(FabricPalette[swatch].sampleX, FabricPalette[swatch].sampleY);
    };
    palette.text = [this](int swatch) {
        return ToolTipAt(QPoint(FabricPalette[swatch].sampleX, FabricPalette[swatch].sampleY));
    };
    palette.markBounds = SwatchMarkBounds;
    palette.onMark = OnSwatchMark;
    palette.itemAt = SwatchAtClient;
    // The palette opens on the fabric in hand, as a group of choices opens on its choice.
    palette.entry = [this] { return FindPaletteIndex(design.ColourInHand()); };
    paletteFocus = new FocusArea(kPaletteRect, std::move(palette), clientArea);
    paletteFocus->setObjectName(QStringLiteral("palette"));
    paletteFocus->setAccessibleName(tr("Палитра тканей"));

    for (FocusArea *area : {canopyFocus, paletteFocus}) {
        connect(area, &FocusArea::picked, this, &CMainDlg::OnLButtonUp);
        // Under the controls that lie over the drawing area, so the check box shows whole.
        area->lower();
    }
    setTabOrder(matchRibsBox, canopyFocus);
    setTabOrder(canopyFocus, paletteFocus);
    AddMenuBarKey(*this, *menuBar);
}
