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
#include "model/PanelFocus.h"
#include "model/SwatchFocus.h"

#include <QCheckBox>
#include <QMenuBar>

void CMainDlg::BuildFocusAreas()
{
    const auto pointText = [this](const FocusRules &rules) {
        return [this, &rules](int item) {
            const FocusPoint p = rules.Point(item);
            return ToolTipAt(QPoint(p.x, p.y));
        };
    };
    auto panels = std::make_unique<PanelFocus>(design);
    const auto panelText = pointText(*panels);
    canopyFocus = new FocusArea(kDrawRect, std::move(panels), panelText, clientArea);
    canopyFocus->setObjectName(QStringLiteral("canopy"));
    canopyFocus->setAccessibleName(tr("Рисунок купола"));

    // The palette opens on the fabric in hand, as a group of choices opens on its choice.
    auto swatches = std::make_unique<SwatchFocus>(design);
    const auto swatchText = pointText(*swatches);
    paletteFocus = new FocusArea(kPaletteRect, std::move(swatches), swatchText, clientArea);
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
