<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About Tovrila</translation>
    </message>
</context>
<context>
    <name>CMainDlg</name>
    <message>
        <source>&amp;Экспорт рисунка...</source>
        <translation>&amp;Export picture...</translation>
    </message>
    <message>
        <source>П&amp;редварительный просмотр...</source>
        <translation>Print pre&amp;view...</translation>
    </message>
    <message>
        <source> *   - не применяется для запасок
 **  - нет такой ткани нулевой проницаемости.</source>
        <translation> *   - not used for reserves
 **  - not available in zero-porosity fabric.</translation>
    </message>
    <message>
        <source> Реальные оттенки ткани, из которой будет
 изготовлен ваш купол, могут отличаться
 от данных образцов</source>
        <translation> The actual shades of the fabric of your
 canopy may differ from the samples
 shown here</translation>
    </message>
    <message>
        <source>Цвета</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Опции</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Сохранить...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>О&amp;чистить</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>Оп&amp;ции</source>
        <translation>Op&amp;tions</translation>
    </message>
    <message>
        <source>&amp;Печать...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>По&amp;мощь</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Цвета</source>
        <translation>&amp;Colours</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About Tovrila</translation>
    </message>
    <message>
        <source>7 секций   </source>
        <translation>7 cells   </translation>
    </message>
    <message>
        <source>9 секций   </source>
        <translation>9 cells   </translation>
    </message>
    <message>
        <source>Соответствие цвета нервюр цвету секций</source>
        <translation>Ribs take the colour of their cells</translation>
    </message>
    <message>
        <source>Рисунок был изменен! Сохранить?</source>
        <translation>The drawing has changed. Save it?</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не удается открыть файл!</source>
        <translation>Cannot open the file!</translation>
    </message>
    <message>
        <source>Изменённый рисунок оставлен, файл не открыт.</source>
        <translation>The changed drawing was kept; the file was not opened.</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Зеркальная раскраска</source>
        <translation>&amp;Mirror colouring</translation>
    </message>
    <message>
        <source>Купол: число секций</source>
        <translation>Canopy: number of cells</translation>
    </message>
    <message>
        <source>Меню</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Рисунок купола и палитра тканей</source>
        <translation>Canopy drawing and fabric palette</translation>
    </message>
    <message>
        <source>Вверху рисунок купола: щелчок по панели закрашивает её выбранной тканью. Внизу палитра из двадцати тканей: щелчок по образцу выбирает ткань, её название показано над палитрой.</source>
        <translation>At the top, the canopy drawing: a click on a panel colours it with the chosen fabric. At the bottom, the palette of twenty fabrics: a click on a swatch chooses the fabric, whose name is shown above the palette.</translation>
    </message>
    <message>
        <source>Рисунок купола</source>
        <translation>Canopy drawing</translation>
    </message>
    <message>
        <source>Палитра тканей</source>
        <translation>Fabric palette</translation>
    </message>
</context>
<context>
    <name>COptionsDlg</name>
    <message>
        <source>Этот знак нельзя сохранить в заказе</source>
        <translation>This character cannot be stored in the order</translation>
    </message>
    <message>
        <source>Опции</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Купол:</source>
        <translation>Canopy:</translation>
    </message>
    <message>
        <source>Стропы:</source>
        <translation>Lines:</translation>
    </message>
    <message>
        <source>Размер:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Линки:</source>
        <translation>Links:</translation>
    </message>
    <message>
        <source>Комментарий:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>Комментарий не может быть длиннее четырёх строк</source>
        <translation>The comment cannot be longer than four lines</translation>
    </message>
</context>
<context>
    <name>FileErrorReason</name>
    <message>
        <source>На диске нет свободного места.</source>
        <translation>There is no space left on the disk.</translation>
    </message>
    <message>
        <source>Нет прав доступа.</source>
        <translation>Permission denied.</translation>
    </message>
    <message>
        <source>Нет такого файла или папки.</source>
        <translation>No such file or folder.</translation>
    </message>
    <message>
        <source>Часть пути не является папкой.</source>
        <translation>A part of the path is not a folder.</translation>
    </message>
    <message>
        <source>Это папка, а не файл.</source>
        <translation>This is a folder, not a file.</translation>
    </message>
    <message>
        <source>Диск доступен только для чтения.</source>
        <translation>The disk is read-only.</translation>
    </message>
    <message>
        <source>Слишком длинное имя файла.</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>Слишком много символических ссылок.</source>
        <translation>Too many symbolic links.</translation>
    </message>
    <message>
        <source>Открыто слишком много файлов.</source>
        <translation>Too many files are open.</translation>
    </message>
    <message>
        <source>Файл слишком велик.</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>Файл занят.</source>
        <translation>The file is busy.</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода.</source>
        <translation>Input/output error.</translation>
    </message>
    <message>
        <source>Это не обычный файл.</source>
        <translation>This is not a regular file.</translation>
    </message>
    <message>
        <source>Это не файл рисунка купола.</source>
        <translation>This is not a canopy design file.</translation>
    </message>
    <message>
        <source>Системная ошибка.</source>
        <translation>System error.</translation>
    </message>
    <message>
        <source>Файл слишком велик для рисунка купола.</source>
        <translation>The file is too large for a canopy design.</translation>
    </message>
</context>
<context>
    <name>PanelDescription</name>
    <message>
        <source>верхняя панель, секция %1</source>
        <translation>top panel, cell %1</translation>
    </message>
    <message>
        <source>нижняя панель, секция %1</source>
        <translation>bottom panel, cell %1</translation>
    </message>
    <message>
        <source>нервюра %1, секция %2</source>
        <translation>rib %1, cell %2</translation>
    </message>
    <message>
        <source>нервюра %1</source>
        <translation>rib %1</translation>
    </message>
    <message>
        <source>левый стабилизатор</source>
        <translation>left stabilizer</translation>
    </message>
    <message>
        <source>правый стабилизатор</source>
        <translation>right stabilizer</translation>
    </message>
    <message>
        <source>слайдер</source>
        <translation>slider</translation>
    </message>
    <message>
        <source>%1 — %2: %3</source>
        <translation>%1 — %2: %3</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>QtUserDialogs</name>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Экспорт рисунка</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
</context>
</TS>
