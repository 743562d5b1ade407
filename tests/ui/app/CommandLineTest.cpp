#include "shell/CommandLine.h"

#include "shell/UiLanguage.h"

#include <QtTest>

#include <string>
#include <vector>

Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// The second line of each usage error, with its own line end; refusesInOneLine appends it to the
// line from the table.
const QString kHint =
    QStringLiteral("По команде «tovrila --help» можно получить дополнительную информацию.\n");

// Arguments travel as raw bytes, not QString, because file names need not be valid UTF-8:
// "\xc0.txt" has to reach the parser unchanged. The display counts as present unless a test says
// otherwise.
CommandLine Parse(const QList<QByteArray> &arguments, bool display = true)
{
    // Element 0 is the program name, as in argv.
    std::vector<std::string> bytes{"tovrila"};
    for (const QByteArray &argument : arguments)
        bytes.push_back(argument.toStdString());
    ProgramSetting setting;
    setting.version = QStringLiteral("1.0.0");
    setting.copyright = QStringLiteral("Copyright (c) 2026 Tovrila developers");
    setting.display = display;
    return ParseCommandLine(bytes, setting);
}

} // namespace

// The command line read as the program reads it, before any application object: what it is asked to do,
// and for a wrong one, the one line and the hint it prints.
class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void refusesInOneLine_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("an unknown option")
            << QList<QByteArray>{"--bogus"} << QStringLiteral("tovrila: нераспознанный параметр «--bogus»");
        QTest::newRow("an unknown option with a value")
            << QList<QByteArray>{"--bogus=1", "a.txt"}
            << QStringLiteral("tovrila: нераспознанный параметр «--bogus=1»");
        QTest::newRow("a missing value")
            << QList<QByteArray>{"--print-pdf"}
            << QStringLiteral("tovrila: для параметра «--print-pdf» требуется аргумент");
        QTest::newRow("an abbreviation with a missing value")
            << QList<QByteArray>{"--export-p"}
            << QStringLiteral("tovrila: для параметра «--export-png» требуется аргумент");
        QTest::newRow("a value for a flag")
            << QList<QByteArray>{"--help=yes"}
            << QStringLiteral("tovrila: для параметра «--help» нельзя использовать "
                              "аргумент");
        QTest::newRow("an ambiguous abbreviation")
            << QList<QByteArray>{"--s", "1"}
            << QStringLiteral(
                   "tovrila: двусмысленный параметр «--s»; возможные варианты: «--scale» «--size»");
        QTest::newRow("an unknown short option")
            << QList<QByteArray>{"-hx"} << QStringLiteral("tovrila: неверный ключ — «x»");
        QTest::newRow("a short option without its value")
            << QList<QByteArray>{"--thumbnail", "-s"}
            << QStringLiteral("tovrila: ключ должен использоваться с аргументом — «s»");
        QTest::newRow("a Qt option without its value")
            << QList<QByteArray>{"-platform"}
            << QStringLiteral("tovrila: для параметра «-platform» требуется аргумент");
        QTest::newRow("two designs for the window")
            << QList<QByteArray>{"a.txt", "b.txt"}
            << QStringLiteral("tovrila: окно открывает только один рисунок");
        QTest::newRow("--scale without a picture")
            << QList<QByteArray>{"--print-pdf", "a.pdf", "--scale", "2", "a.txt"}
            << QStringLiteral("tovrila: --scale применяется только с --export-png");
        QTest::newRow("--scale out of range")
            << QList<QByteArray>{"--export-png", "a.png", "--scale=17", "a.txt"}
            << QStringLiteral("tovrila: --scale принимает целое число от 1 до 16");
        QTest::newRow("--jobs of none")
            << QList<QByteArray>{"--print-pdf", "out/", "-j0", "a.txt"}
            << QStringLiteral("tovrila: --jobs принимает целое число от 1 до 1024");
        QTest::newRow("--jobs for the window")
            << QList<QByteArray>{"--jobs", "2", "a.txt"}
            << QStringLiteral("tovrila: --jobs применяется только с --print-pdf или --export-png");
        QTest::newRow("a date before 1970")
            << QList<QByteArray>{"--print-pdf", "a.pdf", "--date", "1969-12-31 23:59", "a.txt"}
            << QStringLiteral("tovrila: --date принимает годы с 1970 по 9999");
        QTest::newRow("no date") << QList<QByteArray>{"--print-pdf", "a.pdf", "--date", "soon", "a.txt"}
                                 << QStringLiteral(
                                        "tovrila: --date принимает дату и время вида «2026-03-14 09:30»");
        QTest::newRow("an empty output")
            << QList<QByteArray>{"--print-pdf=", "a.txt"}
            << QStringLiteral("tovrila: --print-pdf требует имя файла или папки");
        QTest::newRow("a thumbnail without its size")
            << QList<QByteArray>{"--thumbnail", "a.txt", "a.png"}
            << QStringLiteral("tovrila: --thumbnail требует -s РАЗМЕР");
        QTest::newRow("a thumbnail of no size")
            << QList<QByteArray>{"--thumbnail", "-s", "0", "a.txt", "a.png"}
            << QStringLiteral("tovrila: -s принимает целое число от 1 до 4096");
        QTest::newRow("a thumbnail without its file")
            << QList<QByteArray>{"--thumbnail", "-s", "128", "a.txt"}
            << QStringLiteral(
                   "tovrila: --thumbnail принимает только -s РАЗМЕР, файл рисунка и файл миниатюры");
        QTest::newRow("a thumbnail of no name")
            << QList<QByteArray>{"--thumbnail", "-s", "128", "a.txt", ""}
            << QStringLiteral(
                   "tovrila: --thumbnail принимает только -s РАЗМЕР, файл рисунка и файл миниатюры");
        QTest::newRow("a thumbnail of another machine")
            << QList<QByteArray>{"--thumbnail", "-s", "128", "file://far/a.txt", "a.png"}
            << QStringLiteral("tovrila: file://far/a.txt — не файл этого компьютера");
        QTest::newRow("a thumbnail and a form")
            << QList<QByteArray>{"--thumbnail", "-s", "128", "--print-pdf", "x.pdf", "a.txt", "a.png"}
            << QStringLiteral("tovrila: --thumbnail не сочетается с --print-pdf и --export-png");
        QTest::newRow("a size without a thumbnail")
            << QList<QByteArray>{"--print-pdf", "out/", "-s", "128", "a.txt"}
            << QStringLiteral("tovrila: -s применяется только с --thumbnail");
        QTest::newRow("a line break in a name stays on the line")
            << QList<QByteArray>{"--print-pdf", "a\nb.txt", "a\nb.txt"}
            << QStringLiteral("tovrila: 'a'$'\\n''b.txt' был бы записан поверх рисунка 'a'$'\\n''b.txt'");
        QTest::newRow("bytes of no UTF-8 in a name")
            << QList<QByteArray>{"--print-pdf", "one.pdf", "\xc0.txt", "b.txt"}
            << QStringLiteral(
                   "tovrila: файлам нескольких рисунков нужна папка, а one.pdf — не папка (допишите в "
                   "конце /)");
        // What the line echoes of an option or a value is quoted as a file's name is, so the refusal
        // stays one line whatever it holds.
        QTest::newRow("a line break in an unknown option")
            << QList<QByteArray>{"--a\nb"}
            << QStringLiteral("tovrila: нераспознанный параметр «'--a'$'\\n''b'»");
        QTest::newRow("a tab in an unknown option with a value")
            << QList<QByteArray>{"--bogus=a\tb"}
            << QStringLiteral("tovrila: нераспознанный параметр «'--bogus=a'$'\\t''b'»");
        QTest::newRow("an escape in an unknown option")
            << QList<QByteArray>{"--\x1b[31m"}
            << QStringLiteral("tovrila: нераспознанный параметр «'--'$'\\033''[31m'»");
        QTest::newRow("bytes of no UTF-8 in an unknown option")
            << QList<QByteArray>{"--\xc0x"}
            << QStringLiteral("tovrila: нераспознанный параметр «'--'$'\\300''x'»");
        QTest::newRow("a line separator in an unknown option")
            << QList<QByteArray>{"--a\xe2\x80\xa8"}
            << QStringLiteral("tovrila: нераспознанный параметр «'--a'$'\\342\\200\\250'»");
        QTest::newRow("a line break as a short option")
            << QList<QByteArray>{"-h\n"} << QStringLiteral("tovrila: неверный ключ — «$'\\n'»");
        QTest::newRow("a byte of no UTF-8 as a short option")
            << QList<QByteArray>{"-\xd0\xb6"} << QStringLiteral("tovrila: неверный ключ — «$'\\320'»");
        QTest::newRow("a line break in a language")
            << QList<QByteArray>{"--lang=e\nn"}
            << QStringLiteral("tovrila: недопустимый аргумент «'e'$'\\n''n'» для «--lang» (допустимые "
                              "аргументы: «ru» и «en»)");
        QTest::newRow("bytes of no UTF-8 in a language")
            << QList<QByteArray>{"--lang", "\xff"}
            << QStringLiteral("tovrila: недопустимый аргумент «$'\\377'» для «--lang» (допустимые "
                              "аргументы: «ru» и «en»)");
        QTest::newRow("a line break in a view")
            << QList<QByteArray>{"--export-view=v.png", "--view=be\nlow", "a.txt"}
            << QStringLiteral("tovrila: недопустимый аргумент «'be'$'\\n''low'» для «--view» (допустимые "
                              "аргументы: «below», «front», «side», «above», «behind»)");
        QTest::newRow("an escape in a vision")
            << QList<QByteArray>{"--export-view=v.png", "--view=below", "--vision=\x1b", "a.txt"}
            << QStringLiteral("tovrila: недопустимый аргумент «$'\\033'» для «--vision» (допустимые "
                              "аргументы: «normal», «protanopia», «deuteranopia», «tritanopia»)");
        QTest::newRow("a printable value is echoed as it is")
            << QList<QByteArray>{"--lang", "de DE"}
            << QStringLiteral("tovrila: недопустимый аргумент «de DE» для «--lang» (допустимые "
                              "аргументы: «ru» и «en»)");
        QTest::newRow("one design twice") << QList<QByteArray>{"--print-pdf", "out/", "\xc0.txt", "\xc0.txt"}
                                          << QStringLiteral("tovrila: $'\\300''.txt' указан дважды");
        QTest::newRow("the picture page for the window")
            << QList<QByteArray>{"--with-picture", "a.txt"}
            << QStringLiteral("tovrila: --with-picture применяется только с --print-pdf");
        QTest::newRow("the picture page without a form")
            << QList<QByteArray>{"--export-png", "a.png", "--with-picture", "a.txt"}
            << QStringLiteral("tovrila: --with-picture применяется только с --print-pdf");
        QTest::newRow("the picture page of a thumbnail")
            << QList<QByteArray>{"--thumbnail", "-s", "128", "--with-picture", "a.txt", "a.png"}
            << QStringLiteral(
                   "tovrila: --thumbnail принимает только -s РАЗМЕР, файл рисунка и файл миниатюры");
        QTest::newRow("a value for the picture page")
            << QList<QByteArray>{"--print-pdf", "a.pdf", "--with-picture=yes", "a.txt"}
            << QStringLiteral("tovrila: для параметра «--with-picture» нельзя использовать аргумент");
    }
    void refusesInOneLine()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QString, line);
        const CommandLine parsed = Parse(arguments);
        QCOMPARE(parsed.action, CommandLine::Action::Exit);
        QCOMPARE(parsed.status, 2);
        QCOMPARE(parsed.text, line + QLatin1Char('\n') + kHint);
    }

    void withoutADisplayTheWindowIsRefused()
    {
        const CommandLine refused = Parse({"wing.txt"}, false);
        QCOMPARE(refused.action, CommandLine::Action::Exit);
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.text,
                 QStringLiteral("tovrila: не удаётся открыть дисплей; задайте DISPLAY или "
                                "WAYLAND_DISPLAY либо используйте --print-pdf или --export-png\n"));
        // A platform named on the command line is Qt's to open; batch runs need no display.
        for (const QList<QByteArray> &given : {QList<QByteArray>{"-platform", "offscreen", "wing.txt"},
                                               QList<QByteArray>{"--platform", "offscreen", "wing.txt"}}) {
            const CommandLine run = Parse(given, false);
            QCOMPARE(run.action, CommandLine::Action::Run);
            QCOMPARE(run.startFile, std::string("wing.txt"));
        }
        // Writing a form opens no window, so the missing display doesn't matter.
        QCOMPARE(Parse({"--print-pdf", "a.pdf", "a.txt"}, false).action, CommandLine::Action::Batch);
        QCOMPARE(Parse({"--version"}, false).status, 0);
    }

    void readsOptionsTheGnuWay()
    {
        const CommandLine abbreviated = Parse({"--print", "forms/", "--export-p=pictures/", "--sc", "2",
                                               "-j3", "--", "-wing.txt", "\xc0\xed\xe8.txt"});
        QCOMPARE(abbreviated.action, CommandLine::Action::Batch);
        QCOMPARE(abbreviated.scale, 2);
        QCOMPARE(abbreviated.processes, 3);
        QCOMPARE(abbreviated.folders, (std::vector<std::string>{"forms/", "pictures/"}));
        QCOMPARE(abbreviated.jobs.size(), std::size_t(2));
        QCOMPARE(abbreviated.jobs[0].design, std::string("-wing.txt"));
        QCOMPARE(abbreviated.jobs[0].form, std::string("forms/-wing.pdf"));
        QCOMPARE(abbreviated.jobs[1].design, std::string("\xc0\xed\xe8.txt"));
        QCOMPARE(abbreviated.jobs[1].picture, std::string("pictures/\xc0\xed\xe8.png"));

        const CommandLine defaults = Parse({"--print-pdf=one.pdf", "a.txt"});
        QCOMPARE(defaults.processes, 0);
        QCOMPARE(defaults.scale, 4);
        QVERIFY(defaults.folders.empty());
        QVERIFY(!defaults.date);
        QVERIFY(!defaults.withPicture);
        QVERIFY(Parse({"--print-pdf=one.pdf", "--with", "a.txt"}).withPicture);

        const CommandLine window = Parse({"-style", "fusion", "\xc0\xed\xe8.txt"});
        QCOMPARE(window.action, CommandLine::Action::Run);
        QCOMPARE(window.startFile, std::string("\xc0\xed\xe8.txt"));
    }

    void readsAThumbnail()
    {
        // The URL is decoded to a local path: %D0%BA is the UTF-8 form of "к" and %20 a space. The
        // display is off, as a thumbnail needs none.
        const CommandLine thumbnail =
            Parse({"--thumbnail", "-s256", "file:///home/a/%D0%BA%20wing.txt", "/cache/x.png"}, false);
        QCOMPARE(thumbnail.action, CommandLine::Action::Thumbnail);
        QCOMPARE(thumbnail.thumbnailSize, 256);
        QCOMPARE(thumbnail.jobs.size(), std::size_t(1));
        QCOMPARE(thumbnail.jobs[0].design, std::string("/home/a/к wing.txt"));
        QCOMPARE(thumbnail.jobs[0].picture, std::string("/cache/x.png"));
        // A thumbnail job has a design and a picture but no form.
        QVERIFY(thumbnail.jobs[0].form.empty());
        QCOMPARE(Parse({"--thumbnail", "--size=128", "a.txt", "a.png"}).thumbnailSize, 128);
    }

    // --export-view's words and size, each view and vision by its word; the view's file is a third output
    // of each design, beside the form and the picture, without a display.
    void readsAView_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("vision");
        QTest::addColumn<QSize>("size");
        QTest::newRow("below, by default normal and 1600x900")
            << QList<QByteArray>{"--export-view", "v.png", "--view", "below", "a.txt"}
            << int(FlightView::Below) << int(Vision::Normal) << QSize(1600, 900);
        QTest::newRow("front, protanopia")
            << QList<QByteArray>{"--export-view=v.png", "--view=front", "--vision=protanopia", "a.txt"}
            << int(FlightView::Front) << int(Vision::Protanopia) << QSize(1600, 900);
        QTest::newRow("side, deuteranopia, a size")
            << QList<QByteArray>{"--export-view=v.png", "--view=side", "--vision=deuteranopia",
                                 "--size=640x480", "a.txt"}
            << int(FlightView::Side) << int(Vision::Deuteranopia) << QSize(640, 480);
        QTest::newRow("above, tritanopia, -s")
            << QList<QByteArray>{"--export-view=v.png", "--view=above", "--vision=tritanopia", "-s1x4096",
                                 "a.txt"}
            << int(FlightView::Above) << int(Vision::Tritanopia) << QSize(1, 4096);
        QTest::newRow("behind, abbreviated")
            << QList<QByteArray>{"--export-v=v.png", "--vie=behind", "--vis", "normal", "a.txt"}
            << int(FlightView::Behind) << int(Vision::Normal) << QSize(1600, 900);
    }

    void readsAView()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(int, view);
        QFETCH(int, vision);
        QFETCH(QSize, size);
        const CommandLine line = Parse(arguments, false);
        QCOMPARE(line.action, CommandLine::Action::Batch);
        QCOMPARE(int(line.view), view);
        QCOMPARE(int(line.vision), vision);
        QCOMPARE(QSize(line.viewWidth, line.viewHeight), size);
        QCOMPARE(line.jobs.size(), std::size_t(1));
        QCOMPARE(line.jobs[0].view, std::string("v.png"));
        QVERIFY(line.jobs[0].picture.empty());
        QVERIFY(line.jobs[0].form.empty());

        const CommandLine folders = Parse(
            {"--export-view=views/", "--view=side", "--export-png=pictures/", "a/wing.txt", "b/arc.txt"});
        QCOMPARE(folders.folders, (std::vector<std::string>{"pictures/", "views/"}));
        QCOMPARE(folders.jobs.size(), std::size_t(2));
        QCOMPARE(folders.jobs[1].view, std::string("views/arc.png"));
        QCOMPARE(folders.jobs[1].picture, std::string("pictures/arc.png"));
    }

    void refusesAWrongView_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("no view") << QList<QByteArray>{"--export-view=v.png", "a.txt"}
                                 << QStringLiteral("tovrila: --export-view требует --view=ВИД");
        QTest::newRow("a view it does not know")
            << QList<QByteArray>{"--export-view=v.png", "--view=up", "a.txt"}
            << QStringLiteral(
                   "tovrila: недопустимый аргумент «up» для «--view» (допустимые аргументы: «below», "
                   "«front», «side», «above», «behind»)");
        QTest::newRow("a vision it does not know")
            << QList<QByteArray>{"--export-view=v.png", "--view=side", "--vision=Protanopia", "a.txt"}
            << QStringLiteral("tovrila: недопустимый аргумент «Protanopia» для «--vision» (допустимые "
                              "аргументы: «normal», «protanopia», «deuteranopia», «tritanopia»)");
        const QString size = QStringLiteral(
            "tovrila: --size принимает ШИРИНАxВЫСОТА, целые числа от 1 до 4096, например 1600x900");
        for (const char *wrong : {"800", "800x", "x450", "0x450", "4097x10", "800X450", "800x450x2", "-8x4"})
            QTest::newRow(wrong) << QList<QByteArray>{"--export-view=v.png", "--view=side",
                                                      QByteArray("--size=") + wrong, "a.txt"}
                                 << size;
        QTest::newRow("a view without its export")
            << QList<QByteArray>{"--export-png=p.png", "--view=side", "a.txt"}
            << QStringLiteral("tovrila: --view применяется только с --export-view");
        QTest::newRow("a vision without its export")
            << QList<QByteArray>{"--vision=tritanopia", "a.txt"}
            << QStringLiteral("tovrila: --vision применяется только с --export-view");
        QTest::newRow("a size with the picture only")
            << QList<QByteArray>{"--export-png=p.png", "--size=10x10", "a.txt"}
            << QStringLiteral("tovrila: -s применяется только с --thumbnail");
        QTest::newRow("no file name") << QList<QByteArray>{"--export-view=", "--view=side", "a.txt"}
                                      << QStringLiteral("tovrila: --export-view требует имя файла или папки");
        QTest::newRow("the view over the picture")
            << QList<QByteArray>{"--export-view=x.png", "--view=side", "--export-png=x.png", "a.txt"}
            << QStringLiteral("tovrila: x.png был бы записан дважды (как x.png)");
        QTest::newRow("the view of several designs to one file")
            << QList<QByteArray>{"--export-view=x.png", "--view=side", "a.txt", "b.txt"}
            << QStringLiteral(
                   "tovrila: файлам нескольких рисунков нужна папка, а x.png — не папка (допишите в "
                   "конце /)");
    }

    void refusesAWrongView()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QString, line);
        const CommandLine parsed = Parse(arguments);
        QCOMPARE(parsed.action, CommandLine::Action::Exit);
        QCOMPARE(parsed.status, 2);
        QCOMPARE(parsed.text, line + QLatin1Char('\n') + kHint);
    }

    void statesTheVersionAndLicence()
    {
        const CommandLine version = Parse({"--version"});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.text, QStringLiteral("tovrila 1.0.0\nCopyright (c) 2026 Tovrila developers\n"
                                              "Лицензия MIT: <https://opensource.org/licenses/MIT>.\n"));
    }

    void helpsWithEveryOption()
    {
        const CommandLine help = Parse({"-h"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.text.startsWith(QStringLiteral("Использование: tovrila [ПАРАМЕТР]... [ФАЙЛ]\n")));
        for (const char *option :
             {"--help", "--version", "--print-pdf=", "--export-png=", "--scale=", "--date=", "-j, --jobs=",
              "--thumbnail", "-s, --size=", "--export-view=", "--view=", "--vision="})
            QVERIFY2(help.text.contains(QLatin1String(option)), option);
        for (const QString &line : help.text.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }

    // Each output option stands alone in its own form of the synopsis: neither needs the other.
    void theSynopsisShowsEachOutputAlone_data()
    {
        QTest::addColumn<UiLanguage>("language");
        QTest::addColumn<QStringList>("synopsis");
        QTest::newRow("Russian")
            << UiLanguage::Russian
            << QStringList{"Использование: tovrila [ПАРАМЕТР]... [ФАЙЛ]",
                           "  или:  tovrila --print-pdf=ВЫХОД [ПАРАМЕТР]... ФАЙЛ...",
                           "  или:  tovrila --export-png=ВЫХОД [ПАРАМЕТР]... ФАЙЛ...",
                           "  или:  tovrila --export-view=ВЫХОД --view=ВИД [ПАРАМЕТР]... ФАЙЛ...",
                           "  или:  tovrila --thumbnail -s РАЗМЕР ФАЙЛ МИНИАТЮРА"};
        QTest::newRow("English") << UiLanguage::English
                                 << QStringList{
                                        "Usage: tovrila [OPTION]... [FILE]",
                                        "  or:  tovrila --print-pdf=OUTPUT [OPTION]... FILE...",
                                        "  or:  tovrila --export-png=OUTPUT [OPTION]... FILE...",
                                        "  or:  tovrila --export-view=OUTPUT --view=VIEW [OPTION]... FILE...",
                                        "  or:  tovrila --thumbnail -s SIZE FILE THUMBNAIL"};
    }
    void theSynopsisShowsEachOutputAlone()
    {
        QFETCH(UiLanguage, language);
        QFETCH(QStringList, synopsis);
        LoadUiTranslations(language);
        InstallUiTranslations();
        const CommandLine help = Parse({"--help"});
        LoadUiTranslations(UiLanguage::Russian);
        InstallUiTranslations();
        QCOMPARE(help.text.split(QLatin1Char('\n')).mid(0, 5), synopsis);
    }

    // The help says how the language is chosen without --lang, in words a user can check against the
    // desktop's settings.
    void theHelpSaysTheLanguageRule_data()
    {
        QTest::addColumn<UiLanguage>("language");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("Russian") << UiLanguage::Russian
                                 << QStringList{"русский раньше английского", "C, POSIX", "иначе английский"};
        QTest::newRow("English") << UiLanguage::English
                                 << QStringList{"Russian before English", "C, POSIX", "else English"};
    }
    void theHelpSaysTheLanguageRule()
    {
        QFETCH(UiLanguage, language);
        QFETCH(QStringList, words);
        LoadUiTranslations(language);
        InstallUiTranslations();
        QString help = Parse({"--help"}).text;
        LoadUiTranslations(UiLanguage::Russian);
        InstallUiTranslations();
        // The description is wrapped: its words are read as one line.
        help.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        for (const QString &word : words)
            QVERIFY2(help.contains(word), qPrintable(word));
    }

    // --lang is read before the rest, the way the rest is read; a value it refuses leaves the desktop's
    // language, and the parser then says why.
    void findsTheLanguageAsTheParserReadsIt_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        // Empty: none named.
        QTest::addColumn<QString>("language");
        QTest::newRow("--lang en") << QList<QByteArray>{"--lang", "en", "wing.txt"} << "en";
        QTest::newRow("--lang=ru") << QList<QByteArray>{"--lang=ru"} << "ru";
        QTest::newRow("abbreviated") << QList<QByteArray>{"--la", "en"} << "en";
        QTest::newRow("the last wins") << QList<QByteArray>{"--lang", "en", "--lang=ru"} << "ru";
        QTest::newRow("after the help") << QList<QByteArray>{"--help", "--lang", "en"} << "en";
        QTest::newRow("before a wrong option") << QList<QByteArray>{"--lang=en", "--bogus"} << "en";
        QTest::newRow("none") << QList<QByteArray>{"wing.txt"} << "";
        QTest::newRow("a word it does not know") << QList<QByteArray>{"--lang", "de"} << "";
        QTest::newRow("upper case") << QList<QByteArray>{"--lang", "EN"} << "";
        QTest::newRow("no value") << QList<QByteArray>{"--lang"} << "";
        QTest::newRow("a file named like it") << QList<QByteArray>{"--", "--lang", "en"} << "";
        QTest::newRow("the value of another option")
            << QList<QByteArray>{"--print-pdf", "--lang", "en"} << "";
    }
    void findsTheLanguageAsTheParserReadsIt()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QString, language);
        std::vector<std::string> bytes{"tovrila"};
        for (const QByteArray &argument : arguments)
            bytes.push_back(argument.toStdString());
        QCOMPARE(LanguageOption(bytes), language.isEmpty() ? std::nullopt : ParseUiLanguage(language));
    }

    void langGoesWithEveryActionAndTakesRuOrEn()
    {
        QCOMPARE(Parse({"--lang", "en", "wing.txt"}).action, CommandLine::Action::Run);
        QCOMPARE(Parse({"--lang", "en", "wing.txt"}).startFile, std::string("wing.txt"));
        QCOMPARE(Parse({"--lang=ru", "--export-png", "out/", "wing.txt"}).action, CommandLine::Action::Batch);
        QCOMPARE(Parse({"--lang=ru", "--thumbnail", "-s", "128", "wing.txt", "wing.png"}).action,
                 CommandLine::Action::Thumbnail);
        const CommandLine help = Parse({"--lang", "en", "--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.text.contains(QStringLiteral("    --lang=ЯЗЫК")));
        const CommandLine german = Parse({"--lang", "de", "--help"});
        QCOMPARE(german.status, 2);
        QCOMPARE(german.text, QStringLiteral("tovrila: недопустимый аргумент «de» для «--lang» "
                                             "(допустимые аргументы: «ru» и «en»)\n") +
                                  kHint);
    }

    // The English translation keeps the lines of GNU tools word for word.
    void speaksGnuEnglish()
    {
        LoadUiTranslations(UiLanguage::English);
        InstallUiTranslations();
        const CommandLine bogus = Parse({"--bogus"});
        const CommandLine display = Parse({}, false);
        const CommandLine german = Parse({"--lang=de"});
        const CommandLine help = Parse({"--help"});
        LoadUiTranslations(UiLanguage::Russian);
        InstallUiTranslations();
        QCOMPARE(bogus.text, QStringLiteral("tovrila: unrecognized option '--bogus'\n"
                                            "Try 'tovrila --help' for more information.\n"));
        QCOMPARE(display.text,
                 QStringLiteral("tovrila: cannot open a display; set DISPLAY or WAYLAND_DISPLAY, or "
                                "use --print-pdf or --export-png\n"));
        QCOMPARE(german.text, QStringLiteral("tovrila: invalid argument 'de' for '--lang' (valid arguments "
                                             "are 'ru' and 'en')\n"
                                             "Try 'tovrila --help' for more information.\n"));
        QVERIFY(help.text.startsWith(QStringLiteral("Usage: tovrila [OPTION]... [FILE]\n")));
        QVERIFY(help.text.contains(QStringLiteral("      --lang=LANG")));
        QVERIFY(!help.text.contains(QRegularExpression(QStringLiteral("\\p{Cyrillic}"))));
    }
};

// Runs with a core application only, so these tests need no display either.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
