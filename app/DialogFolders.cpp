#include "app/DialogFolders.h"

#include "shell/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QWidget>

namespace {

constexpr QLatin1StringView kLastFolder("dialogs/lastFolder");

// The kernel's pseudo file systems: their entries are made as they are read, and some block the reader.
bool IsPseudoFileSystem(const QByteArray &type)
{
    static const char *const kTypes[] = {
        "proc",      "sysfs",    "devtmpfs",    "devpts", "debugfs",    "tracefs",   "securityfs",
        "cgroup",    "cgroup2",  "pstore",      "bpf",    "configfs",   "fusectl",   "mqueue",
        "hugetlbfs", "efivarfs", "binfmt_misc", "autofs", "rpc_pipefs", "selinuxfs", "nsfs",
    };
    for (const char *pseudo : kTypes)
        if (type == pseudo)
            return true;
    return false;
}

// The kernel's own folders, whatever a container mounts on them (/dev is a tmpfs in many).
bool IsUnderKernelFolder(const QString &canonical)
{
    for (const QLatin1StringView root :
         {QLatin1StringView("/proc"), QLatin1StringView("/sys"), QLatin1StringView("/dev")})
        if (canonical == root || canonical.startsWith(root + QLatin1Char('/')))
            return true;
    return false;
}

} // namespace

bool IsDialogFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || IsUnderKernelFolder(canonical))
        return false;
    const QStorageInfo storage(canonical);
    return !storage.isValid() || !IsPseudoFileSystem(storage.fileSystemType());
}

QString DialogStartFolder(const QWidget *owner, const ProgramSettings &settings)
{
    const QString design = owner ? owner->window()->windowFilePath() : QString();
    if (!design.isEmpty()) {
        const QString folder = QFileInfo(design).absolutePath();
        if (IsDialogFolder(folder))
            return folder;
    }
    const QString last = settings.Value(kLastFolder).toString();
    if (IsDialogFolder(last))
        return last;
    return QDir::homePath();
}

void RememberDialogFolder(ProgramSettings &settings, const QString &usedFile)
{
    if (usedFile.isEmpty())
        return;
    const QString folder = QFileInfo(usedFile).absolutePath();
    if (IsDialogFolder(folder))
        settings.SetValue(kLastFolder, folder);
}
