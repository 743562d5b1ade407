#include "app/UserTexts.h"

#include "app/UiLanguage.h"
#include "canopy/FabricPalette.h"

#include <QCoreApplication>

namespace {

QString PlaceText(const PanelDescription &panel)
{
    const int number = panel.place.number;
    switch (panel.place.group) {
    case PanelGroup::Top:
        return QCoreApplication::translate("PanelDescription", "верхняя панель, секция %1").arg(number);
    case PanelGroup::Bottom:
        return QCoreApplication::translate("PanelDescription", "нижняя панель, секция %1").arg(number);
    case PanelGroup::Rib:
        return panel.cell > 0 ? QCoreApplication::translate("PanelDescription", "нервюра %1, секция %2")
                                    .arg(number)
                                    .arg(panel.cell)
                              : QCoreApplication::translate("PanelDescription", "нервюра %1").arg(number);
    case PanelGroup::Stabilizer:
        return number == 1 ? QCoreApplication::translate("PanelDescription", "левый стабилизатор")
                           : QCoreApplication::translate("PanelDescription", "правый стабилизатор");
    case PanelGroup::Slider:
        return QCoreApplication::translate("PanelDescription", "слайдер");
    case PanelGroup::None:
        break;
    }
    return {};
}

// A row outside 0 to kPaletteRows - 1 falls back to row 0, so -1 never indexes before the palette.
const PaletteColor &Fabric(int paletteRow)
{
    return FabricPalette[paletteRow >= 0 && paletteRow < kPaletteRows ? paletteRow : 0];
}

} // namespace

QString FileErrorText(FileErrorReason reason)
{
    switch (reason) {
    case FileErrorReason::NoSpace:
        return QCoreApplication::translate("FileErrorReason", "На диске нет свободного места.");
    case FileErrorReason::NoAccess:
        return QCoreApplication::translate("FileErrorReason", "Нет прав доступа.");
    case FileErrorReason::NoSuchFile:
        return QCoreApplication::translate("FileErrorReason", "Нет такого файла или папки.");
    case FileErrorReason::PathNotFolder:
        return QCoreApplication::translate("FileErrorReason", "Часть пути не является папкой.");
    case FileErrorReason::IsFolder:
        return QCoreApplication::translate("FileErrorReason", "Это папка, а не файл.");
    case FileErrorReason::ReadOnlyDisk:
        return QCoreApplication::translate("FileErrorReason", "Диск доступен только для чтения.");
    case FileErrorReason::NameTooLong:
        return QCoreApplication::translate("FileErrorReason", "Слишком длинное имя файла.");
    case FileErrorReason::TooManyLinks:
        return QCoreApplication::translate("FileErrorReason", "Слишком много символических ссылок.");
    case FileErrorReason::TooManyOpenFiles:
        return QCoreApplication::translate("FileErrorReason", "Открыто слишком много файлов.");
    case FileErrorReason::FileTooBig:
        return QCoreApplication::translate("FileErrorReason", "Файл слишком велик.");
    case FileErrorReason::FileBusy:
        return QCoreApplication::translate("FileErrorReason", "Файл занят.");
    case FileErrorReason::InputOutput:
        return QCoreApplication::translate("FileErrorReason", "Ошибка ввода-вывода.");
    case FileErrorReason::SystemError:
        break;
    case FileErrorReason::NotRegularFile:
        return QCoreApplication::translate("FileErrorReason", "Это не обычный файл.");
    case FileErrorReason::NotDesignFile:
        return QCoreApplication::translate("FileErrorReason", "Это не файл рисунка купола.");
    case FileErrorReason::TooLargeDesign:
        return QCoreApplication::translate("FileErrorReason", "Файл слишком велик для рисунка купола.");
    }
    return QCoreApplication::translate("FileErrorReason", "Системная ошибка.");
}

QString FileErrorText(const FileError &error)
{
    return error ? FileErrorText(*error) : QString();
}

QString PanelText(const PanelDescription &panel)
{
    return QCoreApplication::translate("PanelDescription", "%1 — %2: %3")
        .arg(QString::fromStdString(panel.name), PlaceText(panel), FabricText(panel.fabricRow));
}

QString FabricText(int paletteRow)
{
    return QCoreApplication::translate("PanelDescription", "%1, %2")
        .arg(QString::fromLatin1(Fabric(paletteRow).code, 3), FabricName(paletteRow));
}

QString FabricName(int paletteRow)
{
    const PaletteColor &fabric = Fabric(paletteRow);
    const QString russian = QString::fromUtf8(fabric.russianName);
    if (LoadedUiLanguage() != UiLanguage::English)
        return russian;
    // The marks are the last word of the Russian name: " *" or " **".
    const qsizetype space = russian.lastIndexOf(QLatin1Char(' '));
    const QString last = russian.mid(space + 1);
    // For "темно синий **" the last space is at 11 and the last word "**" is all asterisks, so "
    // **" is carried over with its space. "темно синий" ends in a word with none and carries
    // nothing. The emptiness test is needed because a name ending in a space would otherwise pass
    // with 0 == 0.
    const bool marked = space > 0 && !last.isEmpty() && last.count(QLatin1Char('*')) == last.size();
    return QString::fromUtf8(fabric.englishName) + (marked ? russian.mid(space) : QString());
}
