#include "app/RecentDesignsMenu.h"

#include "app/MainDlg.h"
#include "app/RecentDesigns.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// The item's text: its number as the mnemonic (1 to 9, then 0), the file's name, and the folder too
// where another design of the list has the same name.
QString RecentItemText(const QStringList &files, qsizetype index)
{
    const QFileInfo file(files[index]);
    const qsizetype number = index + 1;
    QString text = number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("1&0 ");
    QString name = file.fileName();
    for (qsizetype other = 0; other < files.size(); ++other)
        if (other != index && QFileInfo(files[other]).fileName() == file.fileName())
            name += QStringLiteral(" (") + QDir::toNativeSeparators(file.absolutePath()) + QLatin1Char(')');
    // An ampersand of the name is shown, not taken as a mnemonic.
    return text + QString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void OpenRecent(CMainDlg &window, RecentDesigns &recent, const QString &path)
{
    if (!QFileInfo::exists(path)) {
        window.ShowFileError(
            path, QCoreApplication::translate("RecentDesignsMenu",
                                              "Файла больше нет, он убран из списка последних файлов."));
        recent.Remove(path);
        return;
    }
    window.OpenFromOutside(path);
}

void FillRecentMenu(QMenu *menu, CMainDlg &window, RecentDesigns &recent)
{
    // The item that changed the list may still be running its command, in the prompt or the error box.
    for (QAction *old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    const QStringList &files = recent.Files();
    // The submenu stays where it is, so the items after it keep their places for the keyboard.
    if (files.isEmpty())
        menu->addAction(QCoreApplication::translate("RecentDesignsMenu", "Нет файлов"))->setEnabled(false);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction *item = menu->addAction(RecentItemText(files, i));
        item->setData(path);
        item->setToolTip(QDir::toNativeSeparators(path));
        QObject::connect(item, &QAction::triggered, &window, [&window, &recent, path] {
            const QString chosen = path;
            OpenRecent(window, recent, chosen);
        });
    }
    menu->addSeparator();
    QAction *clear = menu->addAction(QCoreApplication::translate("RecentDesignsMenu", "&Очистить список"));
    clear->setObjectName(QStringLiteral("clearRecentFiles"));
    clear->setEnabled(!files.isEmpty());
    QObject::connect(clear, &QAction::triggered, &recent, &RecentDesigns::Clear);
}

} // namespace

QMenu *MakeRecentDesignsMenu(CMainDlg &window, RecentDesigns &recent, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setToolTipsVisible(true);
    FillRecentMenu(menu, window, recent);
    // Filled again from the event loop, after the command that changed the list has returned.
    QObject::connect(
        &recent, &RecentDesigns::changed, menu,
        [menu, &window, &recent] { FillRecentMenu(menu, window, recent); }, Qt::QueuedConnection);
    return menu;
}
