// CMainDlg: the «Правка» menu (undo, redo, mirror colouring), the texts of what the pointer is over and
// the accessible names of the controls. The rules themselves live in the core: the history and the
// texts in window/, the mirror map and the panel under the pointer in engine/.
#include "app/ClientArea.h"
#include "app/MainDlg.h"
#include "app/MenuKeys.h"
#include "canopy/FabricPalette.h"
#include "window/ClientLayout.h"
#include "window/PanelTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolTip>

void CMainDlg::BuildEditMenu()
{
    QMenu *edit = menuBar->addMenu(QStringLiteral("Правка"));
    const auto item = [&](const char *text, int id, void (CMainDlg::*handler)()) {
        QAction *action = edit->addAction(QString::fromUtf8(text));
        action->setData(id);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    undoAction = item("Отменить", kCmdUndo, &CMainDlg::OnEditUndo);
    undoAction->setShortcuts(QKeySequence::Undo);
    redoAction = item("Повторить", kCmdRedo, &CMainDlg::OnEditRedo);
    redoAction->setShortcuts(RedoKeys());
    edit->addSeparator();
    mirrorAction = item("Зеркальная раскраска", kCmdMirror, &CMainDlg::OnMirror);
    mirrorAction->setCheckable(true);
    mirrorAction->setChecked(design.Mirror());
    UpdateEditActions();
}

void CMainDlg::NameControls()
{
    tabCtrl->setAccessibleName(QStringLiteral("Купол: число секций"));
    for (QPushButton *button : clientArea->findChildren<QPushButton *>())
        button->setAccessibleName(button->text());
    matchRibsBox->setAccessibleName(matchRibsBox->text());
    menuBar->setAccessibleName(QStringLiteral("Меню"));
    clientArea->setAccessibleName(QStringLiteral("Рисунок купола и палитра тканей"));
    clientArea->setAccessibleDescription(
        QStringLiteral("Вверху рисунок купола: щелчок по панели закрашивает её выбранной тканью. "
                       "Внизу палитра из двадцати тканей: щелчок по образцу выбирает ткань, "
                       "её название показано над палитрой."));
    // What the pointer is over is told in a tooltip, and changes as it moves from panel to panel.
    clientArea->setMouseTracking(true);
    clientArea->installEventFilter(this);
}

void CMainDlg::UpdateEditActions()
{
    if (!undoAction)
        return;
    // One line of steps for both tabs: a step made on the other tab is undone there.
    undoAction->setEnabled(design.CanUndo());
    redoAction->setEnabled(design.CanRedo());
}

void CMainDlg::OnEditUndo()
{
    if (design.Undo())
        ShowDesign();
}

void CMainDlg::OnEditRedo()
{
    if (design.Redo())
        ShowDesign();
}

void CMainDlg::OnMirror()
{
    design.SetMirror(mirrorAction->isChecked());
}

QString CMainDlg::ToolTipAt(QPoint p)
{
    const int x = p.x(), y = p.y();
    const CanopyKind kind = CurrentKind();
    if (ClickInside(kDrawRect, x, y)) {
        const CCanopyView *view = design.Canopies().View(kind);
        const int row = view ? design.PanelMap(kind).PanelAt(x, y) : -1;
        return row < 0 ? QString() : QString::fromStdString(PanelDescription(*view, row));
    }
    if (ClickInside(kPaletteRect, x, y)) {
        const int row = SwatchAt(x - kPaletteRect.left, y - kPaletteRect.top);
        return row < 0 ? QString() : QString::fromStdString(FabricDescription(row));
    }
    return {};
}

bool CMainDlg::OnClientPointer(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, clientArea);
        return true;
    }
    if (event->type() == QEvent::MouseMove && QToolTip::isVisible()) {
        const auto *move = static_cast<QMouseEvent *>(event);
        const QString text = ToolTipAt(move->position().toPoint());
        if (text.isEmpty())
            QToolTip::hideText();
        else if (text != QToolTip::text())
            QToolTip::showText(move->globalPosition().toPoint(), text, clientArea);
    }
    return false;
}
