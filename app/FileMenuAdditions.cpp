#include "app/FileMenuAdditions.h"

#include "app/MainDlg.h"
#include "window/ClientLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

void AddFileMenuAdditions(CMainDlg &window)
{
    const QList<QAction *> menus = window.Menu()->actions();
    QMenu *file = menus.isEmpty() ? nullptr : menus.constFirst()->menu();
    if (!file)
        return;
    // Inserted before the item that follows «Печать...», or at the end without one.
    const QList<QAction *> items = file->actions();
    QAction *before = nullptr;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!items[i]->isSeparator() && items[i]->data().toInt() == kCmdPrint)
            before = items.value(i + 1);
    // Translated beside the window's own items, so their mnemonics are chosen together.
    const auto insert = [&](const char *text, int id, void (CMainDlg::*handler)()) {
        auto *action = new QAction(QCoreApplication::translate("CMainDlg", text), file);
        action->setData(id);
        QObject::connect(action, &QAction::triggered, &window, handler);
        file->insertAction(before, action);
    };
    insert(QT_TRANSLATE_NOOP("CMainDlg", "&Экспорт рисунка..."), kCmdExportPicture,
           &CMainDlg::OnExportPicture);
    insert(QT_TRANSLATE_NOOP("CMainDlg", "П&редварительный просмотр..."), kCmdPrintPreview,
           &CMainDlg::OnFilePrintPreview);
}
