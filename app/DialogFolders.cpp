#include "app/DialogFolders.h"

#include "shell/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

constexpr QLatin1StringView kLastFolder("dialogs/lastFolder");

bool IsFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString DialogStartFolder(const QWidget *owner, const ProgramSettings &settings)
{
    const QString design = owner ? owner->window()->windowFilePath() : QString();
    if (!design.isEmpty()) {
        const QString folder = QFileInfo(design).absolutePath();
        if (IsFolder(folder))
            return folder;
    }
    const QString last = settings.Value(kLastFolder).toString();
    if (QDir::isAbsolutePath(last) && IsFolder(last))
        return last;
    return QDir::homePath();
}

void RememberDialogFolder(ProgramSettings &settings, const QString &chosenFile)
{
    if (!chosenFile.isEmpty())
        settings.SetValue(kLastFolder, QFileInfo(chosenFile).absolutePath());
}
