// CMainDlg: the «Правка» menu (undo, redo, mirror colouring), the texts of what the pointer is over and
// the accessible names of the controls. The rules themselves live in the core: the history and what a
// panel is in window/, the mirror map and the panel under the pointer in engine/.
#include "app/ClientArea.h"
#include "app/MainDlg.h"
#include "app/MenuKeys.h"
#include "model/ClientLayout.h"
#include "model/PanelDescription.h"
#include "shell/UserTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolTip>

void CMainDlg::BuildEditMenu()
{
    QMenu *edit = menuBar->addMenu(tr("&Правка"));
    const auto item = [&](const QString &text, int id, void (CMainDlg::*handler)()) {
        QAction *action = edit->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    undoAction = item(tr("&Отменить"), kCmdUndo, &CMainDlg::OnEditUndo);
    SetMenuKeys(*undoAction, QKeySequence::Undo);
    redoAction = item(tr("&Повторить"), kCmdRedo, &CMainDlg::OnEditRedo);
    SetMenuKeys(*redoAction, QKeySequence::Redo);
    edit->addSeparator();
    mirrorAction = item(tr("&Зеркальная раскраска"), kCmdMirror, &CMainDlg::OnMirror);
    mirrorAction->setCheckable(true);
    mirrorAction->setChecked(design.Mirror());
    UpdateEditActions();
}

void CMainDlg::NameControls()
{
    tabCtrl->setAccessibleName(tr("Купол: число секций"));
    for (QPushButton *button : clientArea->findChildren<QPushButton *>())
        button->setAccessibleName(button->text());
    matchRibsBox->setAccessibleName(matchRibsBox->text());
    menuBar->setAccessibleName(tr("Меню"));
    clientArea->setAccessibleName(tr("Рисунок купола и палитра тканей"));
    clientArea->setAccessibleDescription(
        tr("Вверху рисунок купола: щелчок по панели закрашивает её выбранной тканью. "
           "Внизу палитра из двадцати тканей: щелчок по образцу выбирает ткань, "
           "её название показано над палитрой."));
    // What the pointer is over is told in a tooltip, and changes as it moves from panel to panel.
    clientArea->setMouseTracking(true);
    clientArea->installEventFilter(this);
}

namespace {

// The Undo or Redo item as it names the step it would apply: «Отменить заливку 3T», «Повторить
// «Очистить»», «Отменить открытие d1»; the bare command when there is none.
QString EditItemText(bool undo, const std::optional<CCanopyDesign::StepName> &step,
                     const CCanopySet &canopies)
{
    const auto text = [](const char *source) { return QCoreApplication::translate("CMainDlg", source); };
    if (!step)
        return undo ? text(QT_TRANSLATE_NOOP("CMainDlg", "&Отменить"))
                    : text(QT_TRANSLATE_NOOP("CMainDlg", "&Повторить"));
    switch (step->action) {
    case StepAction::Fill: {
        const CCanopyView *view = canopies.View(step->kind);
        if (!view || step->panel < 0 || step->panel >= view->PanelCount())
            return undo ? text(QT_TRANSLATE_NOOP("CMainDlg", "&Отменить заливку"))
                        : text(QT_TRANSLATE_NOOP("CMainDlg", "&Повторить заливку"));
        const QString panel = QString::fromLatin1(view->Panel(step->panel).name).trimmed();
        return (undo ? text(QT_TRANSLATE_NOOP("CMainDlg", "&Отменить заливку %1"))
                     : text(QT_TRANSLATE_NOOP("CMainDlg", "&Повторить заливку %1")))
            .arg(panel);
    }
    case StepAction::Clear:
        return undo ? text(QT_TRANSLATE_NOOP("CMainDlg", "&Отменить «Очистить»"))
                    : text(QT_TRANSLATE_NOOP("CMainDlg", "&Повторить «Очистить»"));
    case StepAction::Open: {
        // An ampersand of the file's name is shown, not taken as a mnemonic.
        const QString name = QFileInfo(QString::fromStdString(step->path))
                                 .completeBaseName()
                                 .replace(QLatin1Char('&'), QStringLiteral("&&"));
        return (undo ? text(QT_TRANSLATE_NOOP("CMainDlg", "&Отменить открытие %1"))
                     : text(QT_TRANSLATE_NOOP("CMainDlg", "&Повторить открытие %1")))
            .arg(name);
    }
    case StepAction::Details:
        return undo ? text(QT_TRANSLATE_NOOP("CMainDlg", "&Отменить «Опции»"))
                    : text(QT_TRANSLATE_NOOP("CMainDlg", "&Повторить «Опции»"));
    }
    return {};
}

} // namespace

void CMainDlg::UpdateEditActions()
{
    if (!undoAction)
        return;
    // One line of steps for both tabs: a step made on the other tab is undone there.
    undoAction->setEnabled(design.CanUndo());
    redoAction->setEnabled(design.CanRedo());
    // An item is worded anew only when the step it names is another: naming a step costs more than the
    // rest of a click. A step's name follows from what it is alone.
    const auto same = [](const std::optional<StepWhat> &a, const std::optional<StepWhat> &b) {
        return a.has_value() == b.has_value() && (!a || (a->action == b->action && a->kind == b->kind &&
                                                         a->x == b->x && a->y == b->y && a->path == b->path));
    };
    std::optional<StepWhat> undo = design.History().UndoStep();
    if (!editItemsNamed || !same(undo, undoNamed)) {
        undoAction->setText(EditItemText(true, design.UndoName(), design.Canopies()));
        undoNamed = std::move(undo);
    }
    std::optional<StepWhat> redo = design.History().RedoStep();
    if (!editItemsNamed || !same(redo, redoNamed)) {
        redoAction->setText(EditItemText(false, design.RedoName(), design.Canopies()));
        redoNamed = std::move(redo);
    }
    editItemsNamed = true;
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
        const std::optional<PanelDescription> panel =
            view ? DescribePanel(*view, design.PanelMap(kind).PanelAt(x, y)) : std::nullopt;
        return panel ? PanelText(*panel) : QString();
    }
    if (ClickInside(kPaletteRect, x, y)) {
        const int row = SwatchAt(x - kPaletteRect.left, y - kPaletteRect.top);
        return row < 0 ? QString() : FabricText(row);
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
