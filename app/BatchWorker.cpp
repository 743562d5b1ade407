#include "app/BatchWorker.h"

#include "shell/UiLanguage.h"

BatchWorker::BatchWorker(const std::optional<std::tm> &fixedDate, int pictureScale)
    : application(argc, argv), printer(fixedDate, pictureScale)
{
    InstallUiTranslations();
    printer.HoldOutputs();
}
