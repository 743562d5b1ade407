#include "app/FileMenuAdditions.h"

#include "app/MainDlg.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void AddFileMenuAdditions(CMainDlg &window)
{
    QMenu *file = window.Menu()->actions().value(0) ? window.Menu()->actions().constFirst()->menu() : nullptr;
    if (!file)
        return;
    const QList<QAction *> items = file->actions();
    QAction *after = nullptr;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!items[i]->isSeparator() && items[i]->data().toInt() == 57607)
            after = items.value(i + 1);
    const auto insert = [&](const char *text, int id, void (CMainDlg::*handler)()) {
        auto *action = new QAction(QString::fromUtf8(text), file);
        action->setData(id);
        QObject::connect(action, &QAction::triggered, &window, handler);
        file->insertAction(after, action);
    };
    insert("Экспорт рисунка...", 32800, &CMainDlg::OnExportPicture);
    insert("Предварительный просмотр...", 32801, &CMainDlg::OnFilePrintPreview);
}
