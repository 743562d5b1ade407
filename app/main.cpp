#include "app/BatchPrinter.h"
#include "app/BatchWorker.h"
#include "app/MainApp.h"
#include "app/PlatformGuard.h"
#include "batch/BatchRun.h"
#include "batch/QuotedFileName.h"
#include "disk/FileErrorReason.h"
#include "shell/CommandLine.h"
#include "shell/PrivateRuntimeFolder.h"
#include "shell/UiLanguage.h"
#include "shell/UserTexts.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool Set(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

int RunBatchLine(const CommandLine &line)
{
    // The files of a batch run are made without a window, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const PrivateRuntimeFolder runtime;
    if (const FolderFailure failure = MakeOutputFolders(line.folders); failure.error != 0) {
        std::cerr << "tovrila: " << QuotedFileName(failure.folder) << ": "
                  << FileErrorText(ReasonForError(failure.error)).toStdString() << '\n';
        return 1;
    }
    const int processes = line.processes > 0 ? line.processes : UsableProcessors();
    const auto makeShell = [&line]() -> std::unique_ptr<BatchShell> {
        auto worker = std::make_unique<BatchWorker>(line.date, line.scale);
        worker->Printer().SetView(line.view, line.vision, QSize(line.viewWidth, line.viewHeight));
        worker->Printer().SetFormPages(line.withPicture ? FormPages::WithPicture : FormPages::FormOnly);
        return worker;
    };
    const QString lost =
        UiText("CommandLine", QT_TRANSLATE_NOOP("CommandLine", "процесс, который делал его файлы, "
                                                               "завершился, не закончив их"));
    return RunBatchInProcesses(line.jobs, processes, makeShell, std::cerr, lost.toStdString());
}

// A thumbnail needs no application object: the picture is drawn and scaled without one, so no display,
// runtime folder or font is looked for, and nothing is written but the thumbnail.
int RunThumbnailLine(const CommandLine &line)
{
    BatchPrinter printer(std::nullopt, 1);
    printer.MakeThumbnails(line.thumbnailSize);
    return RunBatch(line.jobs, printer, std::cerr);
}

} // namespace

int main(int argc, char **argv)
{
    // The arguments are taken as the bytes they are: a file's name need not be UTF-8.
    const std::vector<std::string> arguments(argv, argv + argc);
    LoadUiTranslations(LanguageOption(arguments).value_or(SystemUiLanguage()));
    ProgramSetting setting;
    setting.version = QStringLiteral(TOVRILA_VERSION);
    setting.copyright = QStringLiteral(TOVRILA_COPYRIGHT);
    setting.display = Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
    const CommandLine line = ParseCommandLine(arguments, setting);
    switch (line.action) {
    case CommandLine::Action::Exit:
        std::fputs(line.text.toUtf8().constData(), line.status == 0 ? stdout : stderr);
        return line.status;
    case CommandLine::Action::Batch:
        return RunBatchLine(line);
    case CommandLine::Action::Thumbnail:
        return RunThumbnailLine(line);
    case CommandLine::Action::Run:
        break;
    }
    // Qt's lookup of the platform may still find none it can open, whatever the environment names.
    PlatformGuard platform(
        UiText("CommandLine", QT_TRANSLATE_NOOP("CommandLine", "tovrila: не удаётся открыть дисплей; задайте "
                                                               "DISPLAY или WAYLAND_DISPLAY либо используйте "
                                                               "--print-pdf или --export-png")) +
        QLatin1Char('\n'));
    CMainApp app(argc, argv);
    platform.Passed();
    app.SetStartFile(QFile::decodeName(line.startFile.c_str()));
    app.InitInstance();
    return 0;
}
