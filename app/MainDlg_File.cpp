// CMainDlg: the «Файл» menu, built in one place from its items in order. The specified items keep their
// texts, ids and places; the program's own ones (export, preview, the recent designs) stand among them
// once the program adds them, so a window made alone shows the menu as specified.
#include "app/MainDlg.h"
#include "app/MenuKeys.h"
#include "app/RecentDesigns.h"
#include "app/RecentDesignsMenu.h"
#include "model/ClientLayout.h"

#include <QAction>
#include <QMenu>

namespace {

// Which items of «Файл» a window shows: the specified ones always, the others once added.
enum class FilePart { Specified, ProgramItems, RecentDesigns };

struct FileItem {
    // Translated in the CMainDlg context; none for a separator.
    const char *text;
    int id;
    void (CMainDlg::*command)();
    QKeySequence::StandardKey keys;
    FilePart part = FilePart::Specified;
};

constexpr FileItem kSeparator{nullptr, 0, nullptr, QKeySequence::UnknownKey};

// The menu, top to bottom. The recent designs are a submenu, with no command of their own.
constexpr FileItem kFileItems[] = {
    {QT_TRANSLATE_NOOP("CMainDlg", "&Открыть..."), kCmdOpen, &CMainDlg::OnFileOpen, QKeySequence::Open},
    {QT_TRANSLATE_NOOP("CMainDlg", "Последние &файлы"), kCmdRecentFiles, nullptr, QKeySequence::UnknownKey,
     FilePart::RecentDesigns},
    {QT_TRANSLATE_NOOP("CMainDlg", "&Сохранить..."), kCmdSave, &CMainDlg::OnFileSave, QKeySequence::Save},
    {QT_TRANSLATE_NOOP("CMainDlg", "О&чистить"), kCmdClear, &CMainDlg::OnClear, QKeySequence::UnknownKey},
    kSeparator,
    {QT_TRANSLATE_NOOP("CMainDlg", "Оп&ции"), kCmdOptions, &CMainDlg::OnOptions, QKeySequence::UnknownKey},
    kSeparator,
    {QT_TRANSLATE_NOOP("CMainDlg", "&Печать..."), kCmdPrint, &CMainDlg::OnFilePrint, QKeySequence::Print},
    {QT_TRANSLATE_NOOP("CMainDlg", "&Экспорт рисунка..."), kCmdExportPicture, &CMainDlg::OnExportPicture,
     QKeySequence::UnknownKey, FilePart::ProgramItems},
    {QT_TRANSLATE_NOOP("CMainDlg", "П&редварительный просмотр..."), kCmdPrintPreview,
     &CMainDlg::OnFilePrintPreview, QKeySequence::UnknownKey, FilePart::ProgramItems},
    {QT_TRANSLATE_NOOP("CMainDlg", "Отправить &изготовителю..."), kCmdSendToMaker, &CMainDlg::OnSendToMaker,
     QKeySequence::UnknownKey, FilePart::ProgramItems},
    kSeparator,
    {QT_TRANSLATE_NOOP("CMainDlg", "&Выход"), kCmdExit, &CMainDlg::OnExit, QKeySequence::Quit},
};

} // namespace

void CMainDlg::BuildFileMenu()
{
    // Made afresh whenever the program adds its items; the recent designs' submenu is kept.
    fileMenu->clear();
    for (const FileItem &item : kFileItems) {
        if ((item.part == FilePart::ProgramItems && !programFileItems) ||
            (item.part == FilePart::RecentDesigns && !recentMenu))
            continue;
        if (!item.text) {
            fileMenu->addSeparator();
            continue;
        }
        QAction *action = nullptr;
        if (item.part == FilePart::RecentDesigns) {
            recentMenu->setTitle(tr(item.text));
            action = fileMenu->addMenu(recentMenu);
        } else {
            action = fileMenu->addAction(tr(item.text));
            connect(action, &QAction::triggered, this, item.command);
        }
        action->setData(item.id);
        if (item.keys != QKeySequence::UnknownKey)
            SetMenuKeys(*action, item.keys);
    }
}

void CMainDlg::AddProgramFileItems()
{
    programFileItems = true;
    BuildFileMenu();
}

void CMainDlg::AddRecentDesigns(RecentDesigns &recent)
{
    if (recentMenu)
        return;
    recentMenu = MakeRecentDesignsMenu(*this, recent, fileMenu);
    BuildFileMenu();
    connect(this, &CMainDlg::designFileUsed, &recent, &RecentDesigns::Add);
}
