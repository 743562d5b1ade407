#include "MainWindowHarness.h"
#include "app/OptionsDlg.h"
#include "app/RecentDesigns.h"
#include "shell/ProgramSettings.h"
#include "shell/UiLanguage.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <set>

using namespace harness;

namespace {

// What the probe tells of the program in each language, in its order.
const QStringList kRussian = {
    "menu &Файл",
    "item &Открыть...",
    "item Последние &файлы",
    "item &Сохранить...",
    "item О&чистить",
    "item Оп&ции",
    "item &Печать...",
    "item &Экспорт рисунка...",
    "item П&редварительный просмотр...",
    "item Отправить &изготовителю...",
    "item &Выход",
    "menu &Правка",
    "item &Отменить",
    "item &Повторить",
    "item &Зеркальная раскраска",
    "menu &Вид",
    "item &Купол в полёте",
    "menu По&мощь",
    "item &Цвета",
    "item &О программе",
    "tab 7 секций   ",
    "tab 9 секций   ",
    "control Цвета",
    "control Очистить",
    "control Опции",
    "control Печать",
    "control Выход",
    "control Соответствие цвета нервюр цвету секций",
    "tooltip NBL, темно синий",
    "dialog Опции",
    "label Купол:",
    "label Стропы:",
    "label Размер:",
    "label Линки:",
    "label Комментарий:",
    "button OK",
    "button Cancel",
    "qt Отмена",
};
const QStringList kEnglish = {
    "menu &File",
    "item &Open...",
    "item Recent &files",
    "item &Save...",
    "item &Clear",
    "item Op&tions",
    "item &Print...",
    "item &Export picture...",
    "item Print pre&view...",
    "item Send to the &maker...",
    "item E&xit",
    "menu &Edit",
    "item &Undo",
    "item &Redo",
    "item &Mirror colouring",
    "menu &View",
    "item &Canopy in Flight",
    "menu &Help",
    "item &Colours",
    "item &About Tovrila",
    "tab 7 cells   ",
    "tab 9 cells   ",
    "control Colours",
    "control Clear",
    "control Options",
    "control Print",
    "control Exit",
    "control Ribs take the colour of their cells",
    "tooltip NBL, navy blue",
    "dialog Options",
    "label Canopy:",
    "label Lines:",
    "label Size:",
    "label Links:",
    "label Comment:",
    "button OK",
    "button Cancel",
    "qt Cancel",
};

// Matches a single character of the script, so one stray Cyrillic letter anywhere in a text is
// enough for contains() to find it.
const QRegularExpression kCyrillic(QStringLiteral("\\p{Cyrillic}"));

// The letter a text's mnemonic underlines, upper case; none, or several, give an empty string.
QString Mnemonics(const QString &text)
{
    QString found;
    // Stops one short of the end, since a marker there has no letter after it and text[i + 1]
    // would be out of range. An empty text skips the loop.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            found += text[i + 1].toUpper();
        // Steps over the character after the marker, so the second half of a doubled ampersand, a
        // literal one in Qt, is not taken for a marker itself. "A&&B" gives nothing and "Оп&ции"
        // gives "Ц".
        ++i;
    }
    return found;
}

// Installs a language for the test's own process, and Russian again when it goes.
class Speaking
{
public:
    explicit Speaking(UiLanguage language)
    {
        LoadUiTranslations(language);
        InstallUiTranslations();
    }
    // Runs also when a failed check returns early from the test, so the next test still starts in
    // Russian.
    ~Speaking()
    {
        LoadUiTranslations(UiLanguage::Russian);
        InstallUiTranslations();
    }
    // A copy would bring Russian back at its own end, while the first object was still holding its
    // language.
    Speaking(const Speaking &) = delete;
    Speaking &operator=(const Speaking &) = delete;
};

} // namespace

class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { RestorePaletteDefaults(); }

    // The program's start-up in a child process per environment: the desktop's language is read once.
    void speaksTheLanguageOfTheDesktopOrOfLang_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("english");
        QTest::newRow("LANG=en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << QStringList{} << true;
        QTest::newRow("LANGUAGE=en_GB:ru")
            << QStringList{"LANGUAGE=en_GB:ru", "LANG=ru_RU.UTF-8"} << QStringList{} << true;
        QTest::newRow("LC_MESSAGES=en_US.UTF-8")
            << QStringList{"LC_MESSAGES=en_US.UTF-8", "LANG=ru_RU.UTF-8"} << QStringList{} << true;
        QTest::newRow("LANG=ru_RU.UTF-8") << QStringList{"LANG=ru_RU.UTF-8"} << QStringList{} << false;
        QTest::newRow("LANGUAGE=ru:en")
            << QStringList{"LANGUAGE=ru:en", "LANG=en_US.UTF-8"} << QStringList{} << false;
        QTest::newRow("LANG=de_DE.UTF-8") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{} << true;
        QTest::newRow("LANG=uk_UA.UTF-8") << QStringList{"LANG=uk_UA.UTF-8"} << QStringList{} << true;
        QTest::newRow("LANGUAGE=fr_FR:en")
            << QStringList{"LANGUAGE=fr_FR:en", "LANG=fr_FR.UTF-8"} << QStringList{} << true;
        QTest::newRow("LANGUAGE=uk:ru")
            << QStringList{"LANGUAGE=uk:ru", "LANG=uk_UA.UTF-8"} << QStringList{} << false;
        QTest::newRow("LANG=C") << QStringList{"LANG=C"} << QStringList{} << false;
        QTest::newRow("LC_ALL=C LANGUAGE=en")
            << QStringList{"LC_ALL=C", "LANGUAGE=en", "LANG=en_US.UTF-8"} << QStringList{} << false;
        QTest::newRow("nothing set") << QStringList{} << QStringList{} << false;
        QTest::newRow("--lang en, LANG=ru_RU.UTF-8")
            << QStringList{"LANG=ru_RU.UTF-8"} << QStringList{"--lang", "en"} << true;
        QTest::newRow("--lang=en, LANG=C") << QStringList{"LANG=C"} << QStringList{"--lang=en"} << true;
        QTest::newRow("--lang ru, LANG=en_US.UTF-8")
            << QStringList{"LANG=en_US.UTF-8"} << QStringList{"--lang", "ru"} << false;
        QTest::newRow("--la ru, LANGUAGE=en_GB:ru")
            << QStringList{"LANGUAGE=en_GB:ru", "LANG=en_GB.UTF-8"} << QStringList{"--la", "ru"} << false;
        QTest::newRow("--lang de, LANG=en_US.UTF-8")
            << QStringList{"LANG=en_US.UTF-8"} << QStringList{"--lang", "de"} << true;
    }
    void speaksTheLanguageOfTheDesktopOrOfLang()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QFETCH(bool, english);
        const QTemporaryDir config;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The run keeps its settings, recovery copy and recent files there.
        for (const char *home : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
            env.insert(QString::fromLatin1(home), config.filePath(QString::fromLatin1(home)));
        for (const QString &setting : environment)
            env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(TOVRILA_LANGUAGE_PROBE), arguments);
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        const QStringList told =
            QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(told, english ? kEnglish : kRussian);
    }

    void everyMenuItemHasAMnemonicOfItsOwn_data()
    {
        QTest::addColumn<UiLanguage>("language");
        QTest::addColumn<QString>("titleLetters");
        QTest::newRow("Russian") << UiLanguage::Russian << QStringLiteral("ФПВМ");
        QTest::newRow("English") << UiLanguage::English << QStringLiteral("FEVH");
    }
    void everyMenuItemHasAMnemonicOfItsOwn()
    {
        QFETCH(UiLanguage, language);
        QFETCH(QString, titleLetters);
        const Speaking speaking(language);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        dlg.AddProgramFileItems();
        ProgramSettings settings;
        DesignDisk disk;
        RecentDesigns recent(settings, disk);
        dlg.AddRecentDesigns(recent);
        QString titles;
        for (const QAction *title : dlg.Menu()->actions()) {
            titles += Mnemonics(title->text());
            std::set<QString> letters;
            int items = 0;
            for (const QAction *item : title->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                ++items;
                const QString letter = Mnemonics(item->text());
                QVERIFY2(letter.size() == 1, qPrintable(item->text()));
                QVERIFY2(letters.insert(letter).second, qPrintable(item->text()));
            }
            QVERIFY(items > 0);
        }
        QCOMPARE(titles, titleLetters);
        // The About item keeps the mnemonic it always had.
        if (language == UiLanguage::Russian)
            QCOMPARE(MenuItem(dlg, kCmdAbout)->text(), QStringLiteral("&О программе"));
    }

    // Whatever the window and its dialogs say in English is English: a text left out of the translation,
    // or made without it, would show in Russian.
    void theEnglishWindowSaysNothingInRussian()
    {
        const Speaking speaking(UiLanguage::English);
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        dlg.AddProgramFileItems();
        ProgramSettings settings;
        DesignDisk disk;
        RecentDesigns recent(settings, disk);
        dlg.AddRecentDesigns(recent);
        QVERIFY(Show(dlg));
        QStringList texts{dlg.windowTitle()};
        for (const QAction *title : dlg.Menu()->actions()) {
            texts << title->text();
            for (const QAction *item : title->menu()->actions()) {
                texts << item->text();
                if (item->menu())
                    for (const QAction *inner : item->menu()->actions())
                        texts << inner->text();
            }
        }
        for (int i = 0; i < dlg.TabCtrl()->count(); ++i)
            texts << dlg.TabCtrl()->tabText(i);
        for (const QWidget *w : dlg.findChildren<QWidget *>())
            texts << w->accessibleName() << w->accessibleDescription() << w->toolTip();
        for (const QAbstractButton *b : dlg.findChildren<QAbstractButton *>())
            texts << b->text();
        for (const CanopyKind kind : {kSevenCell, kNineCell}) {
            const CCanopyView &view = *dlg.Design().Canopies().View(kind);
            ClickTab(dlg, kind);
            for (int row = 0; row < view.PanelCount(); ++row) {
                const QString tip = dlg.ToolTipAt(SeedPoint(view, row));
                QVERIFY2(!tip.isEmpty(), NameOf(view.Panel(row)).data());
                texts << tip;
            }
        }
        for (const Swatch &s : kSwatches)
            texts << dlg.ToolTipAt(QPoint(s.x, s.y));

        // The error box, its reason and the save prompt.
        const QTemporaryDir folder;
        dlg.OpenDesign(folder.filePath(QStringLiteral("gone.txt")));
        Colour(dlg, "RED", "3T");
        dialogs.yesNo.push_back(false);
        QVERIFY(dlg.AskSave());
        for (const ScriptedDialogs::Prompt &p : dialogs.asked)
            texts << p.text << p.caption << p.detail;
        QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::Message), 1);
        QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::YesNo), 1);

        OrderDetails details;
        COptionsDlg options(details);
        texts << options.windowTitle();
        for (const QLabel *label : options.findChildren<QLabel *>())
            texts << label->text();

        for (const QString &text : texts)
            QVERIFY2(!text.contains(kCyrillic), qPrintable(text));
    }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
