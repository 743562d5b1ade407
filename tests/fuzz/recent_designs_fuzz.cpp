#include "app/RecentDesigns.h"
#include "disk/DesignDisk.h"
#include "shell/ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <glib.h>

namespace {

// A promise of the reader broken: the line that says which, then the fuzzer's report of the input.
void Require(bool holds, unsigned line = __builtin_LINE())
{
    if (holds)
        return;
    std::fprintf(stderr, "%s:%u: promise broken\n", __FILE__, line);
    std::abort();
}

QString &SettingsFile()
{
    static QString file;
    return file;
}

QByteArray FileBytes()
{
    QFile file(SettingsFile());
    Require(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

// The settings are found under XDG_CONFIG_HOME, read once by Qt: it is set before anything asks.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QByteArray folder = QDir::tempPath().toUtf8() + "/recent-designs-fuzz-XXXXXX";
    Require(g_mkdtemp(folder.data()) != nullptr);
    qputenv("XDG_CONFIG_HOME", folder);
    qputenv("XDG_RUNTIME_DIR", folder);
    Require(QDir().mkpath(QString::fromUtf8(folder) + QStringLiteral("/tovrila")));
    SettingsFile() = QString::fromUtf8(folder) + QStringLiteral("/tovrila/tovrila.conf");
    return 0;
}

// Any bytes may be the settings file. The recent designs read from it are at most their limit, each an
// absolute clean path, each once. A file that is no settings file is never written over; one that is
// keeps every value when the list is stored, and the list reads back as it was stored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(SettingsFile());
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    }
    DesignDisk disk;
    ProgramSettings settings;
    QStringList files;
    {
        RecentDesigns recent(settings, disk);
        files = recent.Files();
    }
    Require(files.size() <= RecentDesigns::kLimit);
    for (qsizetype i = 0; i < files.size(); ++i) {
        Require(QDir::isAbsolutePath(files[i]) && QDir::cleanPath(files[i]) == files[i]);
        Require(files.indexOf(files[i]) == i);
    }

    QVariantMap old;
    const bool parsed = ProgramSettings::Parse(bytes, old);
    Require(parsed || files.isEmpty());
    // As a Save adds a design: first, once, within the limit.
    const QString design = QStringLiteral("/home/skydiver/designs/arcwing.txt");
    files.removeAll(design);
    files.prepend(design);
    while (files.size() > RecentDesigns::kLimit)
        files.removeLast();
    settings.SetValue(QStringLiteral("recent/files"), files);
    if (!parsed) {
        Require(FileBytes() == bytes);
        return 0;
    }
    QVariantMap now;
    Require(ProgramSettings::Parse(FileBytes(), now));
    // Qt's INI form gives a list of one back as its one string, which the list reads as that list.
    Require(now.take(QStringLiteral("recent/files")).toStringList() == files);
    old.remove(QStringLiteral("recent/files"));
    // Qt's INI form gives a list back as a list of variants when one of its strings needed quoting; the
    // values are the same strings.
    Require(now.keys() == old.keys());
    for (auto value = old.cbegin(); value != old.cend(); ++value) {
        const QVariant &written = now.value(value.key());
        const bool list =
            value->typeId() == QMetaType::QStringList || value->typeId() == QMetaType::QVariantList;
        Require(list ? written.toStringList() == value->toStringList() : written == *value);
    }
    ProgramSettings reread;
    const RecentDesigns again(reread, disk);
    Require(again.Files() == files);
    return 0;
}
