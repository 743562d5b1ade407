#include "shell/UserTexts.h"

#include "canopy/FabricPalette.h"
#include "shell/UiLanguage.h"

#include <QCoreApplication>

namespace {

// The panels' words, by what they name.
constexpr const char *kTopPanel = QT_TRANSLATE_NOOP("PanelDescription", "верхняя панель, секция %1");
constexpr const char *kBottomPanel = QT_TRANSLATE_NOOP("PanelDescription", "нижняя панель, секция %1");
constexpr const char *kRibOfCell = QT_TRANSLATE_NOOP("PanelDescription", "нервюра %1, секция %2");
constexpr const char *kRib = QT_TRANSLATE_NOOP("PanelDescription", "нервюра %1");
constexpr const char *kLeftStabilizer = QT_TRANSLATE_NOOP("PanelDescription", "левый стабилизатор");
constexpr const char *kRightStabilizer = QT_TRANSLATE_NOOP("PanelDescription", "правый стабилизатор");
constexpr const char *kSlider = QT_TRANSLATE_NOOP("PanelDescription", "слайдер");
// The name, the place and the fabric; the fabric's code and name.
constexpr const char *kPanel = QT_TRANSLATE_NOOP("PanelDescription", "%1 — %2: %3");
constexpr const char *kFabric = QT_TRANSLATE_NOOP("PanelDescription", "%1, %2");

QString Said(const char *text)
{
    return UiText("PanelDescription", text);
}

QString PlaceText(const PanelDescription &panel)
{
    const int number = panel.place.number;
    switch (panel.place.group) {
    case PanelGroup::Top:
        return Said(kTopPanel).arg(number);
    case PanelGroup::Bottom:
        return Said(kBottomPanel).arg(number);
    case PanelGroup::Rib:
        return panel.cell > 0 ? Said(kRibOfCell).arg(number).arg(panel.cell) : Said(kRib).arg(number);
    case PanelGroup::Stabilizer:
        return Said(number == 1 ? kLeftStabilizer : kRightStabilizer);
    case PanelGroup::Slider:
        return Said(kSlider);
    case PanelGroup::None:
        break;
    }
    return {};
}

const PaletteColor &Fabric(int paletteRow)
{
    return FabricPalette[paletteRow >= 0 && paletteRow < kPaletteRows ? paletteRow : 0];
}

struct ReasonText {
    FileErrorReason reason;
    const char *text;
};
constexpr ReasonText kReasonTexts[] = {
    {FileErrorReason::NoSpace, QT_TRANSLATE_NOOP("FileErrorReason", "На диске нет свободного места.")},
    {FileErrorReason::NoAccess, QT_TRANSLATE_NOOP("FileErrorReason", "Нет прав доступа.")},
    {FileErrorReason::NoSuchFile, QT_TRANSLATE_NOOP("FileErrorReason", "Нет такого файла или папки.")},
    {FileErrorReason::PathNotFolder, QT_TRANSLATE_NOOP("FileErrorReason", "Часть пути не является папкой.")},
    {FileErrorReason::IsFolder, QT_TRANSLATE_NOOP("FileErrorReason", "Это папка, а не файл.")},
    {FileErrorReason::ReadOnlyDisk, QT_TRANSLATE_NOOP("FileErrorReason", "Диск доступен только для чтения.")},
    {FileErrorReason::NameTooLong, QT_TRANSLATE_NOOP("FileErrorReason", "Слишком длинное имя файла.")},
    {FileErrorReason::TooManyLinks,
     QT_TRANSLATE_NOOP("FileErrorReason", "Слишком много символических ссылок.")},
    {FileErrorReason::TooManyOpenFiles,
     QT_TRANSLATE_NOOP("FileErrorReason", "Открыто слишком много файлов.")},
    {FileErrorReason::FileTooBig, QT_TRANSLATE_NOOP("FileErrorReason", "Файл слишком велик.")},
    {FileErrorReason::FileBusy, QT_TRANSLATE_NOOP("FileErrorReason", "Файл занят.")},
    {FileErrorReason::InputOutput, QT_TRANSLATE_NOOP("FileErrorReason", "Ошибка ввода-вывода.")},
    {FileErrorReason::NotRegularFile, QT_TRANSLATE_NOOP("FileErrorReason", "Это не обычный файл.")},
    {FileErrorReason::NotDesignFile, QT_TRANSLATE_NOOP("FileErrorReason", "Это не файл рисунка купола.")},
    {FileErrorReason::TooLargeDesign,
     QT_TRANSLATE_NOOP("FileErrorReason", "Файл слишком велик для рисунка купола.")},
};
// Every reason without a text of its own.
constexpr const char *kSystemError = QT_TRANSLATE_NOOP("FileErrorReason", "Системная ошибка.");

} // namespace

QString FileErrorText(FileErrorReason reason)
{
    for (const ReasonText &known : kReasonTexts)
        if (known.reason == reason)
            return UiText("FileErrorReason", known.text);
    return UiText("FileErrorReason", kSystemError);
}

QString FileErrorText(const FileError &error)
{
    return error ? FileErrorText(*error) : QString();
}

QString PanelText(const PanelDescription &panel)
{
    return Said(kPanel).arg(QString::fromStdString(panel.name), PlaceText(panel),
                            FabricText(panel.fabricRow));
}

QString FabricText(int paletteRow)
{
    return Said(kFabric).arg(QString::fromLatin1(Fabric(paletteRow).code, 3), FabricName(paletteRow));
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
    const bool marked = space > 0 && !last.isEmpty() && last.count(QLatin1Char('*')) == last.size();
    return QString::fromUtf8(fabric.englishName) + (marked ? russian.mid(space) : QString());
}
