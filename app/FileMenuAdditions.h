#pragma once

class CMainDlg;
class RecentDesigns;

// The program's own items of the «Файл» menu, beside the window's menu: «Экспорт рисунка...» (32800),
// «Предварительный просмотр...» (32801) and «Отправить изготовителю...» (32820), just after «Печать...»,
// so no item before them moves.
void AddFileMenuAdditions(CMainDlg &window);

// «Последние файлы» (32803), a submenu just after «Открыть...» with the recent designs, newest first,
// which follows the list as it changes, and ends with «Очистить список», which empties it. An item opens its
// design as Open does, the save prompt first; a design that is no longer there is said so and dropped from
// the list. Every design the window saves or opens is added to the list.
void AddRecentDesignsMenu(CMainDlg &window, RecentDesigns &recent);
