#pragma once

class CMainDlg;
class QMenu;
class QWidget;
class RecentDesigns;

// The submenu of the recent designs, newest first, which follows the list as it changes and ends with
// «Очистить список», which empties it. An item opens its design as Open does, the save prompt first; a
// design that is no longer there is said so and dropped from the list. The «Файл» menu gives it its
// title and place (CMainDlg::AddRecentDesigns).
QMenu *MakeRecentDesignsMenu(CMainDlg &window, RecentDesigns &recent, QWidget *parent);
