#include "app/CommandLine.h"

#include "order/OrderForm.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

constexpr int kMaxScale = 16;

// The options that QGuiApplication and QApplication read from the arguments; hidden from the help.
struct QtOption {
    const char *name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},       {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"qmljsdebugger", true},      {"session", true},
    {"display", true},      {"geometry", true},           {"style", true},
    {"stylesheet", true},   {"reverse", false},           {"widgetcount", false},
};

CommandLine Exit(int status, const QString &text)
{
    CommandLine line;
    line.action = CommandLine::Action::Exit;
    line.status = status;
    line.text = text;
    return line;
}

BatchOutput Output(const QString &path)
{
    return {path.toStdString(), path.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir()};
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments, const QString &version)
{
    QCommandLineParser parser;
    // Qt's options are written with one dash; so may ours be.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Tovrila: the fabric colours of a ram-air canopy.\n"
        "With no option, opens the main window, and DESIGN in it when one is given. With --print-pdf or\n"
        "--export-png, makes the files of every DESIGN without a window and exits: 0 when every design\n"
        "was read and written, 1 when one was not (each failure is named on the error output), 2 on a\n"
        "wrong command line. An output ending in / (or an existing folder) takes one file per design,\n"
        "named after it."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption showVersion({QStringLiteral("v"), QStringLiteral("version")},
                                         QStringLiteral("Shows the version and exits."));
    const QCommandLineOption printPdf(QStringLiteral("print-pdf"),
                                      QStringLiteral("Writes the order form of each design to a PDF file."),
                                      QStringLiteral("OUT.pdf|DIR/"));
    const QCommandLineOption exportPng(QStringLiteral("export-png"),
                                       QStringLiteral("Writes the picture of each design to a PNG file."),
                                       QStringLiteral("OUT.png|DIR/"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Pixels of the picture per pixel of the window, 1 to %1 "
                                                  "(default 4).")
                                       .arg(kMaxScale),
                                   QStringLiteral("N"));
    const QCommandLineOption date(QStringLiteral("date"),
                                  QStringLiteral("The date the forms print, instead of the clock's."),
                                  QStringLiteral("YYYY-MM-DD HH:MM"));
    for (const QCommandLineOption &option : {help, showVersion, printPdf, exportPng, scale, date})
        parser.addOption(option);
    for (const QtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("DESIGN"), QStringLiteral("A design file."),
                                 QStringLiteral("[DESIGN...]"));

    // No application object exists yet, so the parser cannot know the program's name.
    const QString usage =
        parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("tovrila"));
    const auto wrong = [&usage](const QString &why) {
        return Exit(2, QStringLiteral("tovrila: %1\n\n%2").arg(why, usage));
    };

    if (!parser.parse(arguments))
        return wrong(parser.errorText());
    if (parser.isSet(help))
        return Exit(0, usage);
    if (parser.isSet(showVersion))
        return Exit(0, QStringLiteral("Tovrila %1\n").arg(version));

    CommandLine line;
    const QStringList designs = parser.positionalArguments();
    const bool batch = parser.isSet(printPdf) || parser.isSet(exportPng);
    if (!batch) {
        if (parser.isSet(scale) || parser.isSet(date))
            return wrong(QStringLiteral("--scale and --date go with --export-png and --print-pdf"));
        if (designs.size() > 1)
            return wrong(QStringLiteral("the window opens one design at a time"));
        line.startFile = designs.value(0);
        return line;
    }

    if (parser.isSet(scale)) {
        if (!parser.isSet(exportPng))
            return wrong(QStringLiteral("--scale goes with --export-png"));
        bool number = false;
        line.scale = parser.value(scale).toInt(&number);
        if (!number || line.scale < 1 || line.scale > kMaxScale)
            return wrong(QStringLiteral("--scale takes a whole number from 1 to %1").arg(kMaxScale));
    }
    if (parser.isSet(date)) {
        if (!parser.isSet(printPdf))
            return wrong(QStringLiteral("--date goes with --print-pdf"));
        line.date = ParseFormDate(parser.value(date).toStdString());
        if (!line.date)
            return wrong(QStringLiteral("--date takes a date and time such as \"2026-03-14 09:30\""));
    }

    BatchRequest request;
    if (parser.isSet(printPdf))
        request.form = Output(parser.value(printPdf));
    if (parser.isSet(exportPng))
        request.picture = Output(parser.value(exportPng));
    for (const QString &design : designs)
        request.designs.push_back(design.toStdString());
    BatchPlan plan = PlanBatch(request);
    if (!plan.error.empty())
        return wrong(QString::fromStdString(plan.error));
    line.action = CommandLine::Action::Batch;
    line.jobs = std::move(plan.jobs);
    return line;
}
