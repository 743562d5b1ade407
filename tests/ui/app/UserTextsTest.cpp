#include "shell/UserTexts.h"

#include "canopy/FabricPalette.h"
#include "engine/CanopySet.h"
#include "shell/UiLanguage.h"
#include "support/PanelRows.h"

#include <QtTest>

namespace {

// Installs a language for the test's process, and Russian again when it goes.
class Speaking
{
public:
    explicit Speaking(UiLanguage language)
    {
        LoadUiTranslations(language);
        InstallUiTranslations();
    }
    ~Speaking()
    {
        // The language in force before is not remembered, so an inner Speaking object would leave
        // an outer one with Russian.
        LoadUiTranslations(UiLanguage::Russian);
        InstallUiTranslations();
    }
    // The destructor of a copy would bring Russian back while the first object is still in use.
    Speaking(const Speaking &) = delete;
    Speaking &operator=(const Speaking &) = delete;
};

// Builds the expected wording apart from the program's own code. The cell is used for ribs alone;
// top and bottom panels give their number as the cell.
QString Place(PanelGroup group, int number, int cell, bool english)
{
    const QString n = QString::number(number), c = QString::number(cell);
    switch (group) {
    case PanelGroup::Top:
        return english ? "top panel, cell " + n : "верхняя панель, секция " + n;
    case PanelGroup::Bottom:
        return english ? "bottom panel, cell " + n : "нижняя панель, секция " + n;
    case PanelGroup::Rib:
        return english ? "rib " + n + ", cell " + c : "нервюра " + n + ", секция " + c;
    case PanelGroup::Stabilizer:
        // Stabilizers have no number in the text: 1 is the left one and any other number the right
        // one.
        return english ? (number == 1 ? "left stabilizer" : "right stabilizer")
                       : (number == 1 ? "левый стабилизатор" : "правый стабилизатор");
    case PanelGroup::Slider:
        return english ? "slider" : "слайдер";
    // None leaves the switch and gives an empty string, as would a group added later without a
    // case here.
    case PanelGroup::None:
        break;
    }
    return {};
}

} // namespace

class UserTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void fileErrorReasons_data()
    {
        QTest::addColumn<FileErrorReason>("reason");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        const struct {
            FileErrorReason reason;
            const char *russian;
            const char *english;
        } rows[] = {
            {FileErrorReason::NoSpace, "На диске нет свободного места.",
             "There is no space left on the disk."},
            {FileErrorReason::NoAccess, "Нет прав доступа.", "Permission denied."},
            {FileErrorReason::NoSuchFile, "Нет такого файла или папки.", "No such file or folder."},
            {FileErrorReason::PathNotFolder, "Часть пути не является папкой.",
             "A part of the path is not a folder."},
            {FileErrorReason::IsFolder, "Это папка, а не файл.", "This is a folder, not a file."},
            {FileErrorReason::ReadOnlyDisk, "Диск доступен только для чтения.", "The disk is read-only."},
            {FileErrorReason::NameTooLong, "Слишком длинное имя файла.", "The file name is too long."},
            {FileErrorReason::TooManyLinks, "Слишком много символических ссылок.",
             "Too many symbolic links."},
            {FileErrorReason::TooManyOpenFiles, "Открыто слишком много файлов.", "Too many files are open."},
            {FileErrorReason::FileTooBig, "Файл слишком велик.", "The file is too large."},
            {FileErrorReason::FileBusy, "Файл занят.", "The file is busy."},
            {FileErrorReason::InputOutput, "Ошибка ввода-вывода.", "Input/output error."},
            {FileErrorReason::SystemError, "Системная ошибка.", "System error."},
            {FileErrorReason::NotRegularFile, "Это не обычный файл.", "This is not a regular file."},
            {FileErrorReason::NotDesignFile, "Это не файл рисунка купола.",
             "This is not a canopy design file."},
            {FileErrorReason::TooLargeDesign, "Файл слишком велик для рисунка купола.",
             "The file is too large for a canopy design."},
        };
        // The English text also serves as the row's name, so it should differ from row to row.
        for (const auto &row : rows)
            QTest::newRow(row.english)
                << row.reason << QString::fromUtf8(row.russian) << QString::fromUtf8(row.english);
    }
    void fileErrorReasons()
    {
        QFETCH(FileErrorReason, reason);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        // Russian is checked before the Speaking object exists. The same reason then gives
        // English, so the text has to be looked up at the call and not kept from the first one.
        QCOMPARE(FileErrorText(reason), russian);
        const Speaking speaking(UiLanguage::English);
        QCOMPARE(FileErrorText(reason), english);
        QCOMPARE(FileErrorText(FileError(reason)), english);
        // An error without a reason has no text. Null and empty QStrings compare equal, so this
        // asks just for emptiness.
        QCOMPARE(FileErrorText(FileError()), QString());
    }

    void everyPanelIsNamedByItsPlaceAndFabric_data()
    {
        QTest::addColumn<CanopyKind>("kind");
        QTest::addColumn<bool>("english");
        QTest::newRow("seven cells, Russian") << kSevenCell << false;
        QTest::newRow("nine cells, Russian") << kNineCell << false;
        QTest::newRow("seven cells, English") << kSevenCell << true;
        QTest::newRow("nine cells, English") << kNineCell << true;
    }
    void everyPanelIsNamedByItsPlaceAndFabric()
    {
        QFETCH(CanopyKind, kind);
        QFETCH(bool, english);
        const Speaking speaking(english ? UiLanguage::English : UiLanguage::Russian);
        // A new set for each data row keeps the colours painted below from reaching the next row.
        CCanopySet set;
        CCanopyView &view = *set.View(kind);
        for (int row = 0; row < view.PanelCount(); ++row) {
            // Every panel gets the fabric of palette row 15, so the end of the expected text is
            // the same for all and does not depend on the colours a new view starts with.
            view.SetPanelColour(row, FabricPalette[15].colour);
            const PanelDescription panel = *DescribePanel(view, row);
            // The number comes from the panel's place but the cell from the description itself;
            // for a rib the two are different figures.
            QCOMPARE(PanelText(panel), QString::fromStdString(panel.name) + " — " +
                                           Place(panel.place.group, panel.place.number, panel.cell, english) +
                                           (english ? ": NBL, navy blue" : ": NBL, темно синий"));
        }
        // A rib whose cell is not known names itself alone; a colour no fabric matches is named as row 0.
        PanelDescription rib = *DescribePanel(view, FindRowNamed(view, " 1R"));
        QCOMPARE(PanelText(rib),
                 english ? " 1R — rib 1, cell " + QString::number(rib.cell) + ": NBL, navy blue"
                         : " 1R — нервюра 1, секция " + QString::number(rib.cell) + ": NBL, темно синий");
        // 0 stands for a cell that is not known. It is set on this copy alone, and the text must
        // then go from "rib 1" straight to the colon.
        rib.cell = 0;
        QVERIFY(PanelText(rib).startsWith(english ? " 1R — rib 1: " : " 1R — нервюра 1: "));
        view.SetPanelColour(FindRowNamed(view, "3T"), kBlack);
        // The asterisk belongs to the fabric name of row 0, so it has to show up in the panel's
        // text too.
        QCOMPARE(PanelText(*DescribePanel(view, FindRowNamed(view, "3T"))),
                 english ? "3T — top panel, cell 3: BBY, blackberry *"
                         : "3T — верхняя панель, секция 3: BBY, темно фиолетовый *");
    }

    // The swatch names the fabric in the user's language; the marks that the legend explains follow the
    // English names as they follow the Russian ones.
    void fabricNames()
    {
        // No Speaking object has been made yet, so this loop reads the Russian names, which must
        // match the table exactly, marks included.
        for (int row = 0; row < kPaletteRows; ++row) {
            QCOMPARE(FabricName(row), QString::fromUtf8(FabricPalette[row].russianName));
            QCOMPARE(FabricText(row),
                     QString::fromLatin1(FabricPalette[row].code) + ", " + FabricPalette[row].russianName);
        }
        const Speaking speaking(UiLanguage::English);
        QCOMPARE(FabricName(0), QStringLiteral("blackberry *"));
        QCOMPARE(FabricName(11), QStringLiteral("white"));
        QCOMPARE(FabricName(13), QStringLiteral("turquoise *"));
        QCOMPARE(FabricName(16), QStringLiteral("red"));
        QCOMPARE(FabricName(19), QStringLiteral("orange **"));
        QCOMPARE(FabricText(15), QStringLiteral("NBL, navy blue"));
        for (int row = 0; row < kPaletteRows; ++row) {
            const QString russian = QString::fromUtf8(FabricPalette[row].russianName);
            // Just the start is compared, since marks may follow the table's English name, as in
            // "orange **".
            QVERIFY(FabricName(row).startsWith(QString::fromUtf8(FabricPalette[row].englishName)));
            // The marks must agree in number too: a fabric with two in Russian needs two in
            // English, or the legend would explain it wrongly.
            QCOMPARE(FabricName(row).count(u'*'), russian.count(u'*'));
        }
    }
};

// Provides a QCoreApplication but no GUI, which is enough because the tests compare strings and
// open no window.
QTEST_GUILESS_MAIN(UserTextsTest)
#include "UserTextsTest.moc"
