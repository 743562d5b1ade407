#include "app/BatchPrinter.h"
#include "app/CommandLine.h"
#include "app/MainApp.h"
#include "design/BatchRun.h"

#include <cstdio>
#include <iostream>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = ParseCommandLine(arguments, QStringLiteral(TOVRILA_VERSION));
    if (line.action == CommandLine::Action::Exit) {
        std::fputs(line.text.toLocal8Bit().constData(), line.status == 0 ? stdout : stderr);
        return line.status;
    }
    // The files of a batch run are made without a window, so no display is needed.
    if (line.action == CommandLine::Action::Batch)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    CMainApp app(argc, argv);
    if (line.action == CommandLine::Action::Batch) {
        BatchPrinter shell(line.date, line.scale);
        return RunBatch(line.jobs, shell, std::cerr);
    }
    app.SetStartFile(line.startFile);
    app.InitInstance();
    return 0;
}
