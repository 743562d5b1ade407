#include "app/FileMenuAdditions.h"

#include "app/MainDlg.h"
#include "window/ClientLayout.h"

#include <QAction>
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
    const auto insert = [&](const char *text, int id, void (CMainDlg::*handler)()) {
        auto *action = new QAction(QString::fromUtf8(text), file);
        action->setData(id);
        QObject::connect(action, &QAction::triggered, &window, handler);
        file->insertAction(before, action);
    };
    insert("Экспорт рисунка...", kCmdExportPicture, &CMainDlg::OnExportPicture);
    insert("Предварительный просмотр...", kCmdPrintPreview, &CMainDlg::OnFilePrintPreview);
}
