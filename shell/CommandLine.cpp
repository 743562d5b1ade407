#include "shell/CommandLine.h"

#include "batch/CommandTokens.h"
#include "batch/FileUri.h"
#include "batch/FormDate.h"
#include "batch/QuotedFileName.h"
#include "shell/FlightPicture.h"
#include "shell/UiLanguage.h"

#include <QCoreApplication>
#include <QStringList>

#include <map>
#include <sys/stat.h>

namespace {

constexpr int kMaxScale = 16;
constexpr int kMaxProcesses = 1024;
constexpr int kMaxThumbnailSize = 4096;
constexpr int kMaxViewSide = kMaxFlightViewSide;
constexpr int kHelpWidth = 80;
constexpr int kDescriptionColumn = 28;

QString Text(const char *source)
{
    return UiText("CommandLine", source);
}

QString Bytes(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A file's name in a message: quoted as GNU tools quote it when it holds a line break or the like.
QString Name(const std::string &path)
{
    return Bytes(QuotedFileName(path));
}

// An option or a value in a message, between its quotation marks: quoted as a file's name is when it
// holds a line break, a control character or bytes of no UTF-8, so that the message stays one line.
QString Echo(const std::string &text)
{
    return Bytes(QuotedWhenUnprintable(text));
}

// The words of --view and --vision, in the order the help gives them.
constexpr std::pair<const char *, FlightView> kViewWords[] = {
    {"below", FlightView::Below}, {"front", FlightView::Front},   {"side", FlightView::Side},
    {"above", FlightView::Above}, {"behind", FlightView::Behind},
};
constexpr std::pair<const char *, Vision> kVisionWords[] = {
    {"normal", Vision::Normal},
    {"protanopia", Vision::Protanopia},
    {"deuteranopia", Vision::Deuteranopia},
    {"tritanopia", Vision::Tritanopia},
};

template <typename T, std::size_t N>
std::optional<T> WordOf(const std::pair<const char *, T> (&words)[N], const std::string &text)
{
    for (const auto &[word, value] : words)
        if (text == word)
            return value;
    return std::nullopt;
}

template <typename T, std::size_t N> QString WordList(const std::pair<const char *, T> (&words)[N])
{
    QStringList list;
    for (const auto &word : words)
        list.append(Text(QT_TRANSLATE_NOOP("CommandLine", "«%1»")).arg(QLatin1String(word.first)));
    return list.join(QStringLiteral(", "));
}

CommandLine Exit(int status, const QString &text)
{
    CommandLine line;
    line.action = CommandLine::Action::Exit;
    line.status = status;
    line.text = text;
    return line;
}

// A wrong command line: the one line that says why, and where to learn more.
CommandLine Wrong(const QString &why)
{
    return Exit(2, why + QLatin1Char('\n') +
                       Text(QT_TRANSLATE_NOOP("CommandLine",
                                              "По команде «tovrila --help» можно получить дополнительную "
                                              "информацию.")) +
                       QLatin1Char('\n'));
}

// The words of what TokenizeArguments found wrong.
QString TokenErrorText(const TokenError &error)
{
    using Kind = TokenError::Kind;
    switch (error.kind) {
    case Kind::None:
        break;
    case Kind::QtValueMissing:
        return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: для параметра «%1» требуется аргумент"))
            .arg(Echo(error.text));
    case Kind::Unrecognised:
        return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: нераспознанный параметр «%1»"))
            .arg(Echo(error.text));
    case Kind::Ambiguous: {
        QStringList candidates;
        for (const std::string &name : error.candidates)
            candidates.append(Text(QT_TRANSLATE_NOOP("CommandLine", "«%1»"))
                                  .arg(QStringLiteral("--") + QLatin1String(name)));
        return Text(QT_TRANSLATE_NOOP("CommandLine",
                                      "tovrila: двусмысленный параметр «%1»; возможные варианты: %2"))
            .arg(Echo(error.text), candidates.join(QLatin1Char(' ')));
    }
    case Kind::ValueNotAllowed:
        return Text(QT_TRANSLATE_NOOP("CommandLine",
                                      "tovrila: для параметра «%1» нельзя использовать аргумент"))
            .arg(Bytes(error.text));
    case Kind::ValueMissing:
        return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: для параметра «%1» требуется аргумент"))
            .arg(Bytes(error.text));
    case Kind::UnknownLetter:
        return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: неверный ключ — «%1»")).arg(Echo(error.text));
    case Kind::LetterValueMissing:
        return Text(QT_TRANSLATE_NOOP("CommandLine",
                                      "tovrila: ключ должен использоваться с аргументом — «%1»"))
            .arg(Echo(error.text));
    }
    return {};
}

// A whole number from 1 to `most` written in decimal digits only.
std::optional<int> Count(const std::string &text, int most)
{
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > most)
        return std::nullopt;
    return value;
}

// WIDTHxHEIGHT, each a whole number from 1 to `most`.
std::optional<std::pair<int, int>> Dimensions(const std::string &text, int most)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const std::optional<int> width = Count(text.substr(0, x), most);
    const std::optional<int> height = Count(text.substr(x + 1), most);
    if (!width || !height)
        return std::nullopt;
    return std::pair(*width, *height);
}

// Lays out one option of the help: its names from the third column, what it does from a fixed column,
// wrapped at the help's width.
// Words filled into lines of the help's width, each line after the first indented by `indent`.
QString Wrapped(const QString &text, int indent, int column)
{
    QString wrapped;
    bool first = true;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!first && column + 1 + word.size() > kHelpWidth) {
            wrapped += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
            first = true;
        }
        if (!first) {
            wrapped += QLatin1Char(' ');
            ++column;
        }
        wrapped += word;
        column += static_cast<int>(word.size());
        first = false;
    }
    return wrapped;
}

// One option of the help: its names from the third column, what it does from a fixed column.
QString OptionHelp(const QString &names, const QString &what)
{
    QString text = QStringLiteral("  ") + names;
    if (text.size() + 2 > kDescriptionColumn)
        text += QLatin1Char('\n') + QString(kDescriptionColumn, QLatin1Char(' '));
    else
        text += QString(kDescriptionColumn - text.size(), QLatin1Char(' '));
    return text + Wrapped(what, kDescriptionColumn, kDescriptionColumn) + QLatin1Char('\n');
}

QString HelpText()
{
    QString help = Text(QT_TRANSLATE_NOOP(
        "CommandLine", "Использование: tovrila [ПАРАМЕТР]... [ФАЙЛ]\n"
                       "  или:  tovrila --print-pdf=ВЫХОД [ПАРАМЕТР]... ФАЙЛ...\n"
                       "  или:  tovrila --export-png=ВЫХОД [ПАРАМЕТР]... ФАЙЛ...\n"
                       "  или:  tovrila --export-view=ВЫХОД --view=ВИД [ПАРАМЕТР]... ФАЙЛ...\n"
                       "  или:  tovrila --thumbnail -s РАЗМЕР ФАЙЛ МИНИАТЮРА\n"));
    const char *const paragraphs[] = {
        QT_TRANSLATE_NOOP("CommandLine", "Tovrila: выбор цветов ткани купола-крыла."),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "Без параметров открывает главное окно, а в нём ФАЙЛ рисунка купола, если он указан."),
        QT_TRANSLATE_NOOP("CommandLine",
                          "С --print-pdf, --export-png или --export-view делает файлы каждого ФАЙЛА без окна "
                          "и завершается: "
                          "с состоянием 0, когда все рисунки прочитаны и все файлы записаны, 1, когда нет "
                          "(каждая ошибка называет свой файл в потоке ошибок), 2 при неверной командной "
                          "строке. ВЫХОД, который оканчивается на / (или существующая папка), получает по "
                          "файлу на каждый рисунок, названному по нему; такая папка создаётся вместе с "
                          "недостающими."),
        QT_TRANSLATE_NOOP("CommandLine",
                          "С --thumbnail записывает в файл PNG МИНИАТЮРА миниатюру ФАЙЛА (пути или адреса "
                          "file://), какой её показывает файловый менеджер."),
    };
    for (const char *paragraph : paragraphs)
        help += Wrapped(Text(paragraph), 0, 0) + QStringLiteral("\n\n");
    help += Text(QT_TRANSLATE_NOOP("CommandLine", "Параметры:")) + QLatin1Char('\n');
    const struct {
        const char *names;
        const char *what;
    } options[] = {
        {QT_TRANSLATE_NOOP("CommandLine", "-h, --help"),
         QT_TRANSLATE_NOOP("CommandLine", "показать эту справку и выйти")},
        {QT_TRANSLATE_NOOP("CommandLine", "-v, --version"),
         QT_TRANSLATE_NOOP("CommandLine", "показать версию и выйти")},
        {QT_TRANSLATE_NOOP("CommandLine", "    --lang=ЯЗЫК"),
         QT_TRANSLATE_NOOP(
             "CommandLine",
             "язык программы: ru (русский) или en (английский); по умолчанию русский, когда языки "
             "рабочего стола называют русский раньше английского или локаль сообщений — C, POSIX или не "
             "задана, иначе английский")},
        {QT_TRANSLATE_NOOP("CommandLine", "    --print-pdf=ВЫХОД"),
         QT_TRANSLATE_NOOP("CommandLine", "записать бланк заказа каждого рисунка в файл PDF")},
        {QT_TRANSLATE_NOOP("CommandLine", "    --with-picture"),
         QT_TRANSLATE_NOOP("CommandLine", "добавить к бланку заказа вторую страницу: рисунок купола в цвете, "
                                          "снизу и сверху в полёте")},
        {QT_TRANSLATE_NOOP("CommandLine", "    --export-png=ВЫХОД"),
         QT_TRANSLATE_NOOP("CommandLine", "записать изображение каждого рисунка в файл PNG")},
        {QT_TRANSLATE_NOOP("CommandLine", "    --export-view=ВЫХОД"),
         QT_TRANSLATE_NOOP("CommandLine", "записать купол в полёте каждого рисунка в файл PNG, как его "
                                          "записывает «Экспорт вида...» окна «Купол в полёте»")},
        {QT_TRANSLATE_NOOP("CommandLine", "    --view=ВИД"),
         QT_TRANSLATE_NOOP("CommandLine", "вид купола в полёте: below (снизу), front (спереди), side "
                                          "(сбоку), above (сверху) или behind (сзади)")},
        {QT_TRANSLATE_NOOP("CommandLine", "    --vision=ЗРЕНИЕ"),
         QT_TRANSLATE_NOOP("CommandLine", "как его видят: normal (обычное зрение, по умолчанию), "
                                          "protanopia, deuteranopia или tritanopia")},
        {QT_TRANSLATE_NOOP("CommandLine", "    --scale=N"),
         QT_TRANSLATE_NOOP("CommandLine",
                           "пикселей изображения на пиксель окна, от 1 до 16 (по умолчанию 4)")},
        {QT_TRANSLATE_NOOP("CommandLine", "    --date=ДАТА"),
         QT_TRANSLATE_NOOP("CommandLine", "дата на бланках вместо показаний часов: местное время вида "
                                          "«2026-03-14 09:30», годы с 1970 по 9999")},
        {QT_TRANSLATE_NOOP("CommandLine", "-j, --jobs=N"),
         QT_TRANSLATE_NOOP("CommandLine", "делать N рисунков одновременно (по умолчанию столько, сколько "
                                          "процессоров доступно программе)")},
        {QT_TRANSLATE_NOOP("CommandLine", "    --thumbnail"),
         QT_TRANSLATE_NOOP("CommandLine", "записать миниатюру ФАЙЛА")},
        {QT_TRANSLATE_NOOP("CommandLine", "-s, --size=РАЗМЕР"),
         QT_TRANSLATE_NOOP("CommandLine", "длина большей стороны миниатюры в пикселях, от 1 до 4096; с "
                                          "--export-view — ШИРИНАxВЫСОТА вида, каждая от 1 до 4096 (по "
                                          "умолчанию 1600x900)")},
    };
    for (const auto &option : options)
        help += OptionHelp(Text(option.names), Text(option.what));
    return help;
}

QString VersionText(const ProgramSetting &setting)
{
    return QStringLiteral("tovrila %1\n%2\n").arg(setting.version, setting.copyright) +
           Text(QT_TRANSLATE_NOOP("CommandLine", "Лицензия MIT: <https://opensource.org/licenses/MIT>.")) +
           QLatin1Char('\n');
}

QString RefusalText(const BatchRefusal &refusal)
{
    using Reason = BatchRefusal::Reason;
    switch (refusal.reason) {
    case Reason::None:
        break;
    case Reason::NothingToMake:
        return Text(
            QT_TRANSLATE_NOOP("CommandLine", "tovrila: нечего делать: укажите --print-pdf или --export-png"));
    case Reason::NoDesign:
        return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: не указан ни один файл рисунка"));
    case Reason::SeveralDesignsToOneFile:
        return Text(QT_TRANSLATE_NOOP("CommandLine",
                                      "tovrila: файлам нескольких рисунков нужна папка, а %1 — "
                                      "не папка (допишите в конце /)"))
            .arg(Name(refusal.file));
    case Reason::GivenTwice:
        if (refusal.first == refusal.file)
            return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: %1 указан дважды"))
                .arg(Name(refusal.file));
        return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: %1 указан дважды (как %2)"))
            .arg(Name(refusal.file), Name(refusal.first));
    case Reason::OverItsDesign:
        return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: %1 был бы записан поверх рисунка %2"))
            .arg(Name(refusal.file), Name(refusal.first));
    case Reason::WrittenTwice:
        if (refusal.second.empty())
            return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: %1 был бы записан дважды (как %2)"))
                .arg(Name(refusal.file), Name(refusal.first));
        return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: %1 был бы записан дважды (из %2 и из %3)"))
            .arg(Name(refusal.file), Name(refusal.first), Name(refusal.second));
    case Reason::OverADesign:
        if (refusal.form)
            return Text(QT_TRANSLATE_NOOP(
                            "CommandLine",
                            "tovrila: %1 — файл рисунка, а бланк заказа никогда не записывается "
                            "поверх рисунка (имя выходного файла ставится сразу после --print-pdf)"))
                .arg(Name(refusal.file));
        if (refusal.view)
            return Text(QT_TRANSLATE_NOOP(
                            "CommandLine",
                            "tovrila: %1 — файл рисунка, а вид никогда не записывается "
                            "поверх рисунка (имя выходного файла ставится сразу после --export-view)"))
                .arg(Name(refusal.file));
        return Text(QT_TRANSLATE_NOOP(
                        "CommandLine",
                        "tovrila: %1 — файл рисунка, а изображение никогда не записывается "
                        "поверх рисунка (имя выходного файла ставится сразу после --export-png)"))
            .arg(Name(refusal.file));
    case Reason::OverAnotherFile:
        if (refusal.form)
            return Text(QT_TRANSLATE_NOOP("CommandLine",
                                          "tovrila: %1 — не файл PDF, а бланк заказа записывается только "
                                          "поверх файла PDF или пустого файла"))
                .arg(Name(refusal.file));
        if (refusal.view)
            return Text(QT_TRANSLATE_NOOP("CommandLine",
                                          "tovrila: %1 — не файл PNG, а вид записывается только "
                                          "поверх файла PNG или пустого файла"))
                .arg(Name(refusal.file));
        return Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: %1 — не файл PNG, а изображение записывается "
                                                     "только поверх файла PNG или пустого файла"))
            .arg(Name(refusal.file));
    case Reason::OverAnUnreadableFile:
        return Text(QT_TRANSLATE_NOOP("CommandLine",
                                      "tovrila: %1 не удаётся прочитать, а файл, о котором неизвестно, что "
                                      "это, не заменяется"))
            .arg(Name(refusal.file));
    }
    return {};
}

// An output that takes one file per design: it ends in / or is a folder already.
BatchOutput Output(const std::string &path)
{
    struct stat info {
    };
    return {path, path.ends_with('/') || (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))};
}

} // namespace

std::optional<UiLanguage> LanguageOption(const std::vector<std::string> &arguments)
{
    const CommandTokens parsed = TokenizeArguments(arguments);
    return parsed.Has(Option::Lang) ? ParseUiLanguage(Bytes(parsed.Value(Option::Lang))) : std::nullopt;
}

CommandLine ParseCommandLine(const std::vector<std::string> &arguments, const ProgramSetting &setting)
{
    const CommandTokens parsed = TokenizeArguments(arguments);
    if (parsed.error)
        return Wrong(TokenErrorText(parsed.error));
    // It goes with every action, the help's included; main has loaded the language it names.
    if (parsed.Has(Option::Lang) && !ParseUiLanguage(Bytes(parsed.Value(Option::Lang))))
        return Wrong(Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: недопустимый аргумент «%1» для «--lang» "
                                                           "(допустимые аргументы: «ru» и «en»)"))
                         .arg(Echo(parsed.Value(Option::Lang))));
    if (parsed.Has(Option::Help))
        return Exit(0, HelpText());
    if (parsed.Has(Option::Version))
        return Exit(0, VersionText(setting));

    const auto onlyWith = [](const char *option, const char *with) {
        return Wrong(Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: %1 применяется только с %2"))
                         .arg(QLatin1String(option), QLatin1String(with)));
    };

    CommandLine line;
    const bool batch =
        parsed.Has(Option::PrintPdf) || parsed.Has(Option::ExportPng) || parsed.Has(Option::ExportView);
    if (parsed.Has(Option::Thumbnail)) {
        if (batch)
            return Wrong(
                Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: --thumbnail не сочетается с --print-pdf "
                                                      "и --export-png")));
        for (const Option option :
             {Option::Scale, Option::Date, Option::Jobs, Option::View, Option::Vision, Option::WithPicture})
            if (parsed.Has(option))
                return Wrong(Text(QT_TRANSLATE_NOOP("CommandLine",
                                                    "tovrila: --thumbnail принимает только -s РАЗМЕР, файл "
                                                    "рисунка и файл миниатюры")));
        if (!parsed.Has(Option::Size))
            return Wrong(Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: --thumbnail требует -s РАЗМЕР")));
        const std::optional<int> size = Count(parsed.Value(Option::Size), kMaxThumbnailSize);
        if (!size)
            return Wrong(
                Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: -s принимает целое число от 1 до %1"))
                    .arg(kMaxThumbnailSize));
        // An empty name is no file to write: the plan would take it for no picture asked for.
        if (parsed.operands.size() != 2 || parsed.operands[1].empty())
            return Wrong(
                Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: --thumbnail принимает только -s РАЗМЕР, файл "
                                                      "рисунка и файл миниатюры")));
        const std::optional<std::string> design = PathOfFileArgument(parsed.operands[0]);
        if (!design)
            return Wrong(Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: %1 — не файл этого компьютера"))
                             .arg(Name(parsed.operands[0])));
        // As a picture of the design: never written over a design, nor over the design itself.
        BatchPlan plan = PlanBatch({{}, {parsed.operands[1], false}, {*design}});
        if (plan.refusal.reason == BatchRefusal::Reason::OverADesign)
            return Wrong(
                Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: %1 — файл рисунка, а миниатюра никогда "
                                                      "не записывается поверх рисунка"))
                    .arg(Name(plan.refusal.file)));
        if (plan.refusal)
            return Wrong(RefusalText(plan.refusal));
        line.action = CommandLine::Action::Thumbnail;
        line.jobs = std::move(plan.jobs);
        line.thumbnailSize = *size;
        return line;
    }
    if (parsed.Has(Option::Size) && !parsed.Has(Option::ExportView))
        return onlyWith("-s", "--thumbnail");
    for (const auto &[option, name] :
         {std::pair(Option::View, "--view"), std::pair(Option::Vision, "--vision")})
        if (parsed.Has(option) && !parsed.Has(Option::ExportView))
            return onlyWith(name, "--export-view");

    if (!batch) {
        if (parsed.Has(Option::Scale))
            return onlyWith("--scale", "--export-png");
        if (parsed.Has(Option::Date))
            return onlyWith("--date", "--print-pdf");
        if (parsed.Has(Option::WithPicture))
            return onlyWith("--with-picture", "--print-pdf");
        if (parsed.Has(Option::Jobs))
            return Wrong(Text(QT_TRANSLATE_NOOP(
                "CommandLine", "tovrila: --jobs применяется только с --print-pdf или --export-png")));
        if (parsed.operands.size() > 1)
            return Wrong(
                Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: окно открывает только один рисунок")));
        if (!setting.display && !parsed.platform)
            return Exit(1, Text(QT_TRANSLATE_NOOP("CommandLine",
                                                  "tovrila: не удаётся открыть дисплей; задайте DISPLAY или "
                                                  "WAYLAND_DISPLAY либо используйте --print-pdf или "
                                                  "--export-png")) +
                               QLatin1Char('\n'));
        if (!parsed.operands.empty())
            line.startFile = parsed.operands.front();
        return line;
    }

    if (parsed.Has(Option::Scale)) {
        if (!parsed.Has(Option::ExportPng))
            return onlyWith("--scale", "--export-png");
        const std::optional<int> scale = Count(parsed.Value(Option::Scale), kMaxScale);
        if (!scale)
            return Wrong(
                Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: --scale принимает целое число от 1 до %1"))
                    .arg(kMaxScale));
        line.scale = *scale;
    }
    if (parsed.Has(Option::Date)) {
        if (!parsed.Has(Option::PrintPdf))
            return onlyWith("--date", "--print-pdf");
        const FormDate date = ReadFormDate(parsed.Value(Option::Date));
        switch (date.error) {
        case FormDate::Error::None:
            line.date = date.local;
            break;
        case FormDate::Error::NotADate:
            return Wrong(Text(QT_TRANSLATE_NOOP(
                "CommandLine", "tovrila: --date принимает дату и время вида «2026-03-14 09:30»")));
        case FormDate::Error::OutOfRange:
            return Wrong(
                Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: --date принимает годы с 1970 по 9999")));
        case FormDate::Error::NotInLocalTime:
            return Wrong(Text(QT_TRANSLATE_NOOP("CommandLine",
                                                "tovrila: --date: времени «%1» нет в местном часовом поясе: "
                                                "часы переводятся через него"))
                             .arg(Echo(parsed.Value(Option::Date))));
        }
    }
    if (parsed.Has(Option::WithPicture)) {
        if (!parsed.Has(Option::PrintPdf))
            return onlyWith("--with-picture", "--print-pdf");
        line.withPicture = true;
    }
    if (parsed.Has(Option::Jobs)) {
        const std::optional<int> processes = Count(parsed.Value(Option::Jobs), kMaxProcesses);
        if (!processes)
            return Wrong(
                Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: --jobs принимает целое число от 1 до %1"))
                    .arg(kMaxProcesses));
        line.processes = *processes;
    }

    if (parsed.Has(Option::ExportView)) {
        if (!parsed.Has(Option::View))
            return Wrong(Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: --export-view требует --view=ВИД")));
        const std::optional<FlightView> view = WordOf(kViewWords, parsed.Value(Option::View));
        if (!view)
            return Wrong(
                Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: недопустимый аргумент «%1» для «--view» "
                                                      "(допустимые аргументы: %2)"))
                    .arg(Echo(parsed.Value(Option::View)), WordList(kViewWords)));
        line.view = *view;
        if (parsed.Has(Option::Vision)) {
            const std::optional<Vision> vision = WordOf(kVisionWords, parsed.Value(Option::Vision));
            if (!vision)
                return Wrong(Text(QT_TRANSLATE_NOOP("CommandLine",
                                                    "tovrila: недопустимый аргумент «%1» для «--vision» "
                                                    "(допустимые аргументы: %2)"))
                                 .arg(Echo(parsed.Value(Option::Vision)), WordList(kVisionWords)));
            line.vision = *vision;
        }
        if (parsed.Has(Option::Size)) {
            const std::optional<std::pair<int, int>> size =
                Dimensions(parsed.Value(Option::Size), kMaxViewSide);
            if (!size)
                return Wrong(
                    Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: --size принимает ШИРИНАxВЫСОТА, "
                                                          "целые числа от 1 до %1, например 1600x900"))
                        .arg(kMaxViewSide));
            line.viewWidth = size->first;
            line.viewHeight = size->second;
        }
    }

    for (const auto &[option, name] :
         {std::pair(Option::PrintPdf, "--print-pdf"), std::pair(Option::ExportPng, "--export-png"),
          std::pair(Option::ExportView, "--export-view")})
        if (parsed.Has(option) && parsed.Value(option).empty())
            return Wrong(Text(QT_TRANSLATE_NOOP("CommandLine", "tovrila: %1 требует имя файла или папки"))
                             .arg(QLatin1String(name)));

    BatchRequest request;
    if (parsed.Has(Option::PrintPdf))
        request.form = Output(parsed.Value(Option::PrintPdf));
    if (parsed.Has(Option::ExportPng))
        request.picture = Output(parsed.Value(Option::ExportPng));
    if (parsed.Has(Option::ExportView))
        request.view = Output(parsed.Value(Option::ExportView));
    request.designs = parsed.operands;
    BatchPlan plan = PlanBatch(request);
    if (plan.refusal)
        return Wrong(RefusalText(plan.refusal));
    line.action = CommandLine::Action::Batch;
    line.jobs = std::move(plan.jobs);
    line.folders = std::move(plan.folders);
    return line;
}
