#include "shell/ProgramSettings.h"

#include "shell/UserFileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

// The folder of the user's settings as QSettings has it, asked of settings of a name that no file has,
// so that nothing of the program's own file is read to learn it.
QString SettingsFolder()
{
    const QString probe = QStringLiteral("tovrila-settings-folder");
    const QString file = QSettings(QSettings::NativeFormat, QSettings::UserScope, probe).fileName();
    return QFileInfo(file).absolutePath();
}

// Whether each line is one that Qt's INI reader takes and writes back: a group, a key with its value,
// or nothing. A comment or any other line would be lost to a rewrite, so a file that holds one is not
// the program's.
bool OnlySettingsLines(const QByteArray &bytes)
{
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || (line.startsWith('[') && line.endsWith(']')))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || line.first(equals).trimmed().isEmpty())
            return false;
    }
    return true;
}

// Where the scratch folder is made: the user's runtime folder, in memory on a desktop, so that coding
// the settings costs no disk; else the temporary folder.
QString ScratchTemplate()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/tovrila-settings-XXXXXX");
}

// Qt's INI codec, on a file of a private folder of the moment: QSettings reads and writes only paths,
// and the user's file must be read and written by the program's own rules.
class Scratch
{
public:
    Scratch() : folder(ScratchTemplate()), file(folder.filePath(QStringLiteral("settings.conf"))) {}
    bool Usable() const { return folder.isValid(); }
    QString File() const { return file; }

private:
    QTemporaryDir folder;
    QString file;
};

bool Serialize(const QVariantMap &values, QByteArray &bytes)
{
    const Scratch scratch;
    if (!scratch.Usable())
        return false;
    {
        QSettings settings(scratch.File(), QSettings::IniFormat);
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            settings.setValue(value.key(), value.value());
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    QFile file(scratch.File());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

bool ProgramSettings::Parse(const QByteArray &bytes, QVariantMap &values)
{
    if (!OnlySettingsLines(bytes) || bytes.contains("@Variant("))
        return false;
    // Qt reads the file as UTF-8 and writes back what it read: bytes of no UTF-8 would come back as
    // replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes); // decoded only when taken as a text
    if (utf8.hasError())
        return false;
    const Scratch scratch;
    if (!scratch.Usable())
        return false;
    QFile file(scratch.File());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    const QSettings settings(scratch.File(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    values.clear();
    for (const QString &key : settings.allKeys()) {
        // Qt reads "[recent]" and "\files" as "recent//files" but writes any key with its slashes single:
        // written back, such a value would fall on another's key and one of the two would be lost.
        if (key.contains(QLatin1String("//")) || key.startsWith(QLatin1Char('/')) ||
            key.endsWith(QLatin1Char('/')))
            return false;
        values.insert(key, settings.value(key));
    }
    // Qt ends a line at a lone carriage return too and writes some keys in another form than it read
    // them: the file is taken only when what a rewrite would write reads back as the same keys.
    if (values.isEmpty())
        return true;
    QByteArray rewritten;
    if (!Serialize(values, rewritten))
        return false;
    QFile again(scratch.File());
    if (!again.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        again.write(rewritten) != rewritten.size() || !again.flush())
        return false;
    again.close();
    const QSettings reread(scratch.File(), QSettings::IniFormat);
    QStringList keys = reread.allKeys();
    keys.sort();
    return reread.status() == QSettings::NoError && keys == QStringList(values.keys());
}

ProgramSettings::ProgramSettings() : path(SettingsFolder() + QStringLiteral("/tovrila/tovrila.conf"))
{
    usable = Reread();
}

bool ProgramSettings::Reread()
{
    const UserFile file = ReadUserFile(path, kMaxSize);
    if (file.state == UserFile::State::Missing) {
        values.clear();
        return true;
    }
    return file.state == UserFile::State::Read && Parse(file.bytes, values);
}

QVariant ProgramSettings::Value(QAnyStringView key) const
{
    return usable ? values.value(key.toString()) : QVariant();
}

void ProgramSettings::SetValue(QAnyStringView key, const QVariant &value)
{
    if (!usable)
        return;
    if (!Reread()) {
        usable = false;
        return;
    }
    values.insert(key.toString(), value);
    QByteArray bytes;
    if (!Serialize(values, bytes) || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    disk.Replace(QFile::encodeName(path).toStdString(),
                 std::string_view(bytes.constData(), std::size_t(bytes.size())));
}
