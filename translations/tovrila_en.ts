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
    <message>
        <source>Последние &amp;файлы</source>
        <translation>Recent &amp;files</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Купол в полёте</source>
        <translation>&amp;Canopy in Flight</translation>
    </message>
    <message>
        <source>&amp;Отменить заливку</source>
        <translation>&amp;Undo filling</translation>
    </message>
    <message>
        <source>&amp;Повторить заливку</source>
        <translation>&amp;Redo filling</translation>
    </message>
    <message>
        <source>&amp;Отменить заливку %1</source>
        <translation>&amp;Undo filling %1</translation>
    </message>
    <message>
        <source>&amp;Повторить заливку %1</source>
        <translation>&amp;Redo filling %1</translation>
    </message>
    <message>
        <source>&amp;Отменить «Очистить»</source>
        <translation>&amp;Undo “Clear”</translation>
    </message>
    <message>
        <source>&amp;Повторить «Очистить»</source>
        <translation>&amp;Redo “Clear”</translation>
    </message>
    <message>
        <source>&amp;Отменить открытие %1</source>
        <translation>&amp;Undo opening %1</translation>
    </message>
    <message>
        <source>&amp;Повторить открытие %1</source>
        <translation>&amp;Redo opening %1</translation>
    </message>
    <message>
        <source>&amp;Отменить «Опции»</source>
        <translation>&amp;Undo “Options”</translation>
    </message>
    <message>
        <source>&amp;Повторить «Опции»</source>
        <translation>&amp;Redo “Options”</translation>
    </message>
    <message>
        <source>Отправить &amp;изготовителю...</source>
        <translation>Send to the &amp;maker...</translation>
    </message>
    <message>
        <source>Отправить изготовителю</source>
        <translation>Send to the maker</translation>
    </message>
    <message>
        <source>Рисунок не сохранён.</source>
        <translation>The design is not saved.</translation>
    </message>
    <message>
        <source>Изготовителю отправляется сохранённый файл рисунка. Сохраните рисунок и отправьте его снова.</source>
        <translation>The maker is sent the saved design file. Save the design and send it again.</translation>
    </message>
    <message>
        <source>Почтовая программа не найдена. Сохранить бланк заказа и файл рисунка в папку, чтобы отправить их изготовителю самому?</source>
        <translation>No mail program was found. Save the order form and the design file in a folder, to send them to the maker yourself?</translation>
    </message>
    <message>
        <source>Папка для бланка заказа и файла рисунка</source>
        <translation>Folder for the order form and the design file</translation>
    </message>
    <message>
        <source>Экспорт рисунка</source>
        <translation>Export picture</translation>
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
    <message>
        <source>Комментарий не может быть длиннее 255 знаков</source>
        <translation>The comment cannot be longer than 255 characters</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>По команде «tovrila --help» можно получить дополнительную информацию.</source>
        <translation>Try &apos;tovrila --help&apos; for more information.</translation>
    </message>
    <message>
        <source>tovrila: для параметра «%1» требуется аргумент</source>
        <translation>tovrila: option &apos;%1&apos; requires an argument</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&apos;%1&apos;</translation>
    </message>
    <message>
        <source>tovrila: нераспознанный параметр «%1»</source>
        <translation>tovrila: unrecognized option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>tovrila: двусмысленный параметр «%1»; возможные варианты: %2</source>
        <translation>tovrila: option &apos;%1&apos; is ambiguous; possibilities: %2</translation>
    </message>
    <message>
        <source>tovrila: для параметра «%1» нельзя использовать аргумент</source>
        <translation>tovrila: option &apos;%1&apos; doesn&apos;t allow an argument</translation>
    </message>
    <message>
        <source>tovrila: неверный ключ — «%1»</source>
        <translation>tovrila: invalid option -- &apos;%1&apos;</translation>
    </message>
    <message>
        <source>tovrila: ключ должен использоваться с аргументом — «%1»</source>
        <translation>tovrila: option requires an argument -- &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Tovrila: выбор цветов ткани купола-крыла.</source>
        <translation>Tovrila: the fabric colours of a ram-air canopy.</translation>
    </message>
    <message>
        <source>Без параметров открывает главное окно, а в нём ФАЙЛ рисунка купола, если он указан.</source>
        <translation>With no option, opens the main window, and the design FILE in it when one is given.</translation>
    </message>
    <message>
        <source>С --thumbnail записывает в файл PNG МИНИАТЮРА миниатюру ФАЙЛА (пути или адреса file://), какой её показывает файловый менеджер.</source>
        <translation>With --thumbnail, writes the thumbnail of FILE (a path or a file:// URI) to the PNG file THUMBNAIL, as a file manager shows it.</translation>
    </message>
    <message>
        <source>Параметры:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>-h, --help</source>
        <translation>-h, --help</translation>
    </message>
    <message>
        <source>показать эту справку и выйти</source>
        <translation>display this help and exit</translation>
    </message>
    <message>
        <source>-v, --version</source>
        <translation>-v, --version</translation>
    </message>
    <message>
        <source>показать версию и выйти</source>
        <translation>output version information and exit</translation>
    </message>
    <message>
        <source>    --lang=ЯЗЫК</source>
        <translation>    --lang=LANG</translation>
    </message>
    <message>
        <source>    --print-pdf=ВЫХОД</source>
        <translation>    --print-pdf=OUTPUT</translation>
    </message>
    <message>
        <source>записать бланк заказа каждого рисунка в файл PDF</source>
        <translation>write the order form of each design to a PDF file</translation>
    </message>
    <message>
        <source>    --export-png=ВЫХОД</source>
        <translation>    --export-png=OUTPUT</translation>
    </message>
    <message>
        <source>записать изображение каждого рисунка в файл PNG</source>
        <translation>write the picture of each design to a PNG file</translation>
    </message>
    <message>
        <source>    --scale=N</source>
        <translation>    --scale=N</translation>
    </message>
    <message>
        <source>пикселей изображения на пиксель окна, от 1 до 16 (по умолчанию 4)</source>
        <translation>pixels of the picture per pixel of the window, 1 to 16 (default 4)</translation>
    </message>
    <message>
        <source>    --date=ДАТА</source>
        <translation>    --date=DATE</translation>
    </message>
    <message>
        <source>дата на бланках вместо показаний часов: местное время вида «2026-03-14 09:30», годы с 1970 по 9999</source>
        <translation>the date the forms print instead of the clock&apos;s: a local time such as &quot;2026-03-14 09:30&quot;, the years 1970 to 9999</translation>
    </message>
    <message>
        <source>-j, --jobs=N</source>
        <translation>-j, --jobs=N</translation>
    </message>
    <message>
        <source>делать N рисунков одновременно (по умолчанию столько, сколько процессоров доступно программе)</source>
        <translation>make N designs at once (default: as many as the processors the program may use)</translation>
    </message>
    <message>
        <source>    --thumbnail</source>
        <translation>    --thumbnail</translation>
    </message>
    <message>
        <source>записать миниатюру ФАЙЛА</source>
        <translation>write the thumbnail of FILE</translation>
    </message>
    <message>
        <source>-s, --size=РАЗМЕР</source>
        <translation>-s, --size=SIZE</translation>
    </message>
    <message>
        <source>Лицензия MIT: &lt;https://opensource.org/licenses/MIT&gt;.</source>
        <translation>License MIT: &lt;https://opensource.org/licenses/MIT&gt;.</translation>
    </message>
    <message>
        <source>tovrila: нечего делать: укажите --print-pdf или --export-png</source>
        <translation>tovrila: nothing to make: give --print-pdf or --export-png</translation>
    </message>
    <message>
        <source>tovrila: не указан ни один файл рисунка</source>
        <translation>tovrila: no design file given</translation>
    </message>
    <message>
        <source>tovrila: файлам нескольких рисунков нужна папка, а %1 — не папка (допишите в конце /)</source>
        <translation>tovrila: several designs need a folder for their files: %1 is not one (end it with /)</translation>
    </message>
    <message>
        <source>tovrila: %1 указан дважды</source>
        <translation>tovrila: %1 is given twice</translation>
    </message>
    <message>
        <source>tovrila: %1 указан дважды (как %2)</source>
        <translation>tovrila: %1 is given twice (as %2)</translation>
    </message>
    <message>
        <source>tovrila: %1 был бы записан поверх рисунка %2</source>
        <translation>tovrila: %1 would be written over the design %2</translation>
    </message>
    <message>
        <source>tovrila: %1 был бы записан дважды (как %2)</source>
        <translation>tovrila: %1 would be written twice (as %2)</translation>
    </message>
    <message>
        <source>tovrila: %1 был бы записан дважды (из %2 и из %3)</source>
        <translation>tovrila: %1 would be written twice (from %2 and %3)</translation>
    </message>
    <message>
        <source>tovrila: %1 — файл рисунка, а бланк заказа никогда не записывается поверх рисунка (имя выходного файла ставится сразу после --print-pdf)</source>
        <translation>tovrila: %1 is a design, and a form is never written over one (the output&apos;s name comes right after --print-pdf)</translation>
    </message>
    <message>
        <source>tovrila: %1 — файл рисунка, а изображение никогда не записывается поверх рисунка (имя выходного файла ставится сразу после --export-png)</source>
        <translation>tovrila: %1 is a design, and a picture is never written over one (the output&apos;s name comes right after --export-png)</translation>
    </message>
    <message>
        <source>tovrila: %1 применяется только с %2</source>
        <translation>tovrila: %1 goes with %2 only</translation>
    </message>
    <message>
        <source>tovrila: --thumbnail не сочетается с --print-pdf и --export-png</source>
        <translation>tovrila: --thumbnail does not go with --print-pdf or --export-png</translation>
    </message>
    <message>
        <source>tovrila: --thumbnail принимает только -s РАЗМЕР, файл рисунка и файл миниатюры</source>
        <translation>tovrila: --thumbnail takes only -s SIZE, a design file and the thumbnail&apos;s file</translation>
    </message>
    <message>
        <source>tovrila: --thumbnail требует -s РАЗМЕР</source>
        <translation>tovrila: --thumbnail needs -s SIZE</translation>
    </message>
    <message>
        <source>tovrila: -s принимает целое число от 1 до %1</source>
        <translation>tovrila: -s takes a whole number from 1 to %1</translation>
    </message>
    <message>
        <source>tovrila: %1 — не файл этого компьютера</source>
        <translation>tovrila: %1 is no file of this computer</translation>
    </message>
    <message>
        <source>tovrila: %1 — файл рисунка, а миниатюра никогда не записывается поверх рисунка</source>
        <translation>tovrila: %1 is a design, and a thumbnail is never written over one</translation>
    </message>
    <message>
        <source>tovrila: --jobs применяется только с --print-pdf или --export-png</source>
        <translation>tovrila: --jobs goes with --print-pdf or --export-png only</translation>
    </message>
    <message>
        <source>tovrila: окно открывает только один рисунок</source>
        <translation>tovrila: the window opens one design at a time</translation>
    </message>
    <message>
        <source>tovrila: не удаётся открыть дисплей; задайте DISPLAY или WAYLAND_DISPLAY либо используйте --print-pdf или --export-png</source>
        <translation>tovrila: cannot open a display; set DISPLAY or WAYLAND_DISPLAY, or use --print-pdf or --export-png</translation>
    </message>
    <message>
        <source>tovrila: --scale принимает целое число от 1 до %1</source>
        <translation>tovrila: --scale takes a whole number from 1 to %1</translation>
    </message>
    <message>
        <source>tovrila: --date принимает дату и время вида «2026-03-14 09:30»</source>
        <translation>tovrila: --date takes a date and time such as &quot;2026-03-14 09:30&quot;</translation>
    </message>
    <message>
        <source>tovrila: --date принимает годы с 1970 по 9999</source>
        <translation>tovrila: --date takes the years 1970 to 9999</translation>
    </message>
    <message>
        <source>tovrila: --date: времени «%1» нет в местном часовом поясе: часы переводятся через него</source>
        <translation>tovrila: --date: %1 does not exist in the local time zone: the clocks skip it</translation>
    </message>
    <message>
        <source>tovrila: --jobs принимает целое число от 1 до %1</source>
        <translation>tovrila: --jobs takes a whole number from 1 to %1</translation>
    </message>
    <message>
        <source>tovrila: %1 требует имя файла или папки</source>
        <translation>tovrila: %1 needs the name of a file or folder</translation>
    </message>
    <message>
        <source>процесс, который делал его файлы, завершился, не закончив их</source>
        <translation>the process making its files ended before it finished them</translation>
    </message>
    <message>
        <source>tovrila: недопустимый аргумент «%1» для «--lang» (допустимые аргументы: «ru» и «en»)</source>
        <translation>tovrila: invalid argument &apos;%1&apos; for &apos;--lang&apos; (valid arguments are &apos;ru&apos; and &apos;en&apos;)</translation>
    </message>
    <message>
        <source>язык программы: ru (русский) или en (английский); по умолчанию русский, когда языки рабочего стола называют русский раньше английского или локаль сообщений — C, POSIX или не задана, иначе английский</source>
        <translation>the program&apos;s language: ru (Russian) or en (English); by default Russian where the desktop&apos;s languages name Russian before English or the messages locale is C, POSIX or not set, else English</translation>
    </message>
    <message>
        <source>С --print-pdf, --export-png или --export-view делает файлы каждого ФАЙЛА без окна и завершается: с состоянием 0, когда все рисунки прочитаны и все файлы записаны, 1, когда нет (каждая ошибка называет свой файл в потоке ошибок), 2 при неверной командной строке. ВЫХОД, который оканчивается на / (или существующая папка), получает по файлу на каждый рисунок, названному по нему; такая папка создаётся вместе с недостающими.</source>
        <translation>With --print-pdf, --export-png or --export-view, makes the files of every FILE without a window and exits: 0 when every design was read and written, 1 when one was not (each failure is named on the error output), 2 on a wrong command line. An OUTPUT ending in / (or an existing folder) takes one file per design, named after it; such a folder is made with any parents it lacks.</translation>
    </message>
    <message>
        <source>    --export-view=ВЫХОД</source>
        <translation>    --export-view=OUTPUT</translation>
    </message>
    <message>
        <source>записать купол в полёте каждого рисунка в файл PNG, как его записывает «Экспорт вида...» окна «Купол в полёте»</source>
        <translation>write the canopy in flight of each design to a PNG file, as «Export View...» of the Canopy in Flight window writes it</translation>
    </message>
    <message>
        <source>    --view=ВИД</source>
        <translation>    --view=VIEW</translation>
    </message>
    <message>
        <source>вид купола в полёте: below (снизу), front (спереди), side (сбоку), above (сверху) или behind (сзади)</source>
        <translation>the view of the canopy in flight: below, front, side, above or behind</translation>
    </message>
    <message>
        <source>    --vision=ЗРЕНИЕ</source>
        <translation>    --vision=VISION</translation>
    </message>
    <message>
        <source>как его видят: normal (обычное зрение, по умолчанию), protanopia, deuteranopia или tritanopia</source>
        <translation>as who sees it: normal (normal vision, the default), protanopia, deuteranopia or tritanopia</translation>
    </message>
    <message>
        <source>длина большей стороны миниатюры в пикселях, от 1 до 4096; с --export-view — ШИРИНАxВЫСОТА вида, каждая от 1 до 4096 (по умолчанию 1600x900)</source>
        <translation>the thumbnail&apos;s longer side in pixels, 1 to 4096; with --export-view, the view&apos;s WIDTHxHEIGHT, each 1 to 4096 (default 1600x900)</translation>
    </message>
    <message>
        <source>tovrila: %1 — файл рисунка, а вид никогда не записывается поверх рисунка (имя выходного файла ставится сразу после --export-view)</source>
        <translation>tovrila: %1 is a design file, and a view is never written over a design (the output&apos;s name goes right after --export-view)</translation>
    </message>
    <message>
        <source>tovrila: --export-view требует --view=ВИД</source>
        <translation>tovrila: --export-view requires --view=VIEW</translation>
    </message>
    <message>
        <source>tovrila: недопустимый аргумент «%1» для «--view» (допустимые аргументы: %2)</source>
        <translation>tovrila: invalid argument &apos;%1&apos; for &apos;--view&apos; (valid arguments are %2)</translation>
    </message>
    <message>
        <source>tovrila: недопустимый аргумент «%1» для «--vision» (допустимые аргументы: %2)</source>
        <translation>tovrila: invalid argument &apos;%1&apos; for &apos;--vision&apos; (valid arguments are %2)</translation>
    </message>
    <message>
        <source>tovrila: --size принимает ШИРИНАxВЫСОТА, целые числа от 1 до %1, например 1600x900</source>
        <translation>tovrila: --size takes WIDTHxHEIGHT, whole numbers from 1 to %1, such as 1600x900</translation>
    </message>
    <message>
        <source>Использование: tovrila [ПАРАМЕТР]... [ФАЙЛ]
  или:  tovrila --print-pdf=ВЫХОД [ПАРАМЕТР]... ФАЙЛ...
  или:  tovrila --export-png=ВЫХОД [ПАРАМЕТР]... ФАЙЛ...
  или:  tovrila --export-view=ВЫХОД --view=ВИД [ПАРАМЕТР]... ФАЙЛ...
  или:  tovrila --thumbnail -s РАЗМЕР ФАЙЛ МИНИАТЮРА
</source>
        <translation>Usage: tovrila [OPTION]... [FILE]
  or:  tovrila --print-pdf=OUTPUT [OPTION]... FILE...
  or:  tovrila --export-png=OUTPUT [OPTION]... FILE...
  or:  tovrila --export-view=OUTPUT --view=VIEW [OPTION]... FILE...
  or:  tovrila --thumbnail -s SIZE FILE THUMBNAIL
</translation>
    </message>
    <message>
        <source>tovrila: %1 — не файл PDF, а бланк заказа записывается только поверх файла PDF или пустого файла</source>
        <translation>tovrila: %1 is not a PDF file, and a form is written only over a PDF file or an empty one</translation>
    </message>
    <message>
        <source>tovrila: %1 — не файл PNG, а изображение записывается только поверх файла PNG или пустого файла</source>
        <translation>tovrila: %1 is not a PNG file, and a picture is written only over a PNG file or an empty one</translation>
    </message>
    <message>
        <source>tovrila: %1 не удаётся прочитать, а файл, о котором неизвестно, что это, не заменяется</source>
        <translation>tovrila: %1 cannot be read, and a file not known for what it is is never replaced</translation>
    </message>
    <message>
        <source>tovrila: %1 — не файл PNG, а вид записывается только поверх файла PNG или пустого файла</source>
        <translation>tovrila: %1 is not a PNG file, and a view is written only over a PNG file or an empty one</translation>
    </message>
    <message>
        <source>    --with-picture</source>
        <translation>    --with-picture</translation>
    </message>
    <message>
        <source>добавить к бланку заказа вторую страницу: рисунок купола в цвете, снизу и сверху в полёте</source>
        <translation>add a second page to the order form: the canopy in colour, and in flight from below and from above</translation>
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
    <name>FlightArea</name>
    <message>
        <source>Панели купола в полёте</source>
        <translation>Panels of the canopy in flight</translation>
    </message>
    <message>
        <source>Купол в полёте</source>
        <translation>Canopy in Flight</translation>
    </message>
</context>
<context>
    <name>FlightWindow</name>
    <message>
        <source>Купол в полёте</source>
        <translation>Canopy in Flight</translation>
    </message>
    <message>
        <source>&amp;Вид:</source>
        <translation>&amp;View:</translation>
    </message>
    <message>
        <source>Снизу</source>
        <translation>From below</translation>
    </message>
    <message>
        <source>Спереди</source>
        <translation>From the front</translation>
    </message>
    <message>
        <source>Сбоку</source>
        <translation>From the side</translation>
    </message>
    <message>
        <source>Сверху</source>
        <translation>From above</translation>
    </message>
    <message>
        <source>Сзади</source>
        <translation>From behind</translation>
    </message>
    <message>
        <source>&amp;Как это видят:</source>
        <translation>&amp;As seen with:</translation>
    </message>
    <message>
        <source>Обычное зрение</source>
        <translation>Normal vision</translation>
    </message>
    <message>
        <source>Протанопия</source>
        <translation>Protanopia</translation>
    </message>
    <message>
        <source>Дейтеранопия</source>
        <translation>Deuteranopia</translation>
    </message>
    <message>
        <source>Тританопия</source>
        <translation>Tritanopia</translation>
    </message>
    <message>
        <source>&amp;Экспорт вида...</source>
        <translation>&amp;Export View...</translation>
    </message>
    <message>
        <source>Снизу больше всего ткани %1: контраст с ясным небом %2, с пасмурным %3</source>
        <translation>Most of the bottom is %1: contrast %2 against a clear sky, %3 against an overcast one</translation>
    </message>
    <message>
        <source>Экспорт вида</source>
        <translation>Export View</translation>
    </message>
</context>
<context>
    <name>MakerMail</name>
    <message>
        <source>Заказ купола: %1</source>
        <translation>Canopy order: %1</translation>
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
        <source>Рисунки PNG (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>&amp;Рисунок купола на второй странице</source>
        <translation>Canopy &amp;picture on a second page</translation>
    </message>
</context>
<context>
    <name>RecentDesignsMenu</name>
    <message>
        <source>Файла больше нет, он убран из списка последних файлов.</source>
        <translation>The file is gone; it was taken off the list of recent files.</translation>
    </message>
    <message>
        <source>Нет файлов</source>
        <translation>No files</translation>
    </message>
    <message>
        <source>&amp;Очистить список</source>
        <translation>&amp;Clear list</translation>
    </message>
</context>
<context>
    <name>RecoveryKeeper</name>
    <message>
        <source>Восстановление</source>
        <translation>Recovery</translation>
    </message>
    <message>
        <source>dd.MM.yyyy HH:mm</source>
        <comment>the date and time of a recovery copy</comment>
        <translation>yyyy-MM-dd HH:mm</translation>
    </message>
    <message>
        <source>Восстановить несохранённый рисунок без имени от %1?</source>
        <translation>Restore the unsaved untitled drawing from %1?</translation>
    </message>
    <message>
        <source>Восстановить несохранённый рисунок «%1» от %2?</source>
        <translation>Restore the unsaved drawing “%1” from %2?</translation>
    </message>
    <message>
        <source>Других несохранённых рисунков: %1. Они останутся до следующего запуска.</source>
        <translation>Other unsaved drawings: %1. They are kept for the next start.</translation>
    </message>
    <message>
        <source>tovrila: папка %1 — ссылка; копии для восстановления не сохраняются</source>
        <translation>tovrila: the folder %1 is a link; no recovery copies are kept</translation>
    </message>
    <message>
        <source>tovrila: папка %1 принадлежит другому пользователю; копии для восстановления не сохраняются</source>
        <translation>tovrila: the folder %1 belongs to another user; no recovery copies are kept</translation>
    </message>
    <message>
        <source>tovrila: в папку %1 могут писать другие пользователи; копии для восстановления не сохраняются</source>
        <translation>tovrila: other users may write to the folder %1; no recovery copies are kept</translation>
    </message>
    <message>
        <source>Удалить &amp;все</source>
        <translation>Delete &amp;All</translation>
    </message>
</context>
<context>
    <name>ViewSizeDlg</name>
    <message>
        <source>Экспорт вида</source>
        <translation>Export View</translation>
    </message>
    <message>
        <source> пикс.</source>
        <translation> px</translation>
    </message>
    <message>
        <source>&amp;Ширина:</source>
        <translation>&amp;Width:</translation>
    </message>
    <message>
        <source>&amp;Высота:</source>
        <translation>&amp;Height:</translation>
    </message>
</context>
</TS>
