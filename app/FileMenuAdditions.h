#pragma once

class CMainDlg;

// The program's own items of the «Файл» menu, beside the window's menu: «Экспорт рисунка...» (32800) and
// «Предварительный просмотр...» (32801), just after «Печать...», so no item before them moves.
void AddFileMenuAdditions(CMainDlg &window);
