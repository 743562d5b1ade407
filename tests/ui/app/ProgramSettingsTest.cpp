#include "shell/ProgramSettings.h"

#include "DesktopFileCases.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kFolderKey = QStringLiteral("dialogs/lastFolder");
const QString kRecentKey = QStringLiteral("recent/files");

// A list of lists 100,000 deep as Qt's INI form holds a QVariant's stream: each level a list's type,
// its null flag and a count of one, the innermost list empty.
QByteArray NestedSettings()
{
    return "[recent]\nfiles=@Variant(" + QByteArray("\\0\\0\\0\\t\\0\\0\\0\\0\\x1").repeated(100000) +
           "\\0\\0\\0\\t\\0\\0\\0\\0\\0)\n";
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The program's settings file: read only when it is the program's, written back with what it held.
class ProgramSettingsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config;
    QString Folder() const { return config->filePath(QStringLiteral("tovrila")); }
    QString File() const { return Folder() + QStringLiteral("/tovrila.conf"); }

private slots:
    void init()
    {
        config = std::make_unique<QTemporaryDir>();
        QVERIFY(config->isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config->path());
    }

    void whatIsNoSettingsFileIsLeftUntouched_data() { desktop_cases::AddThingRows(); }
    void whatIsNoSettingsFileIsLeftUntouched()
    {
        QFETCH(desktop_cases::Thing, thing);
        const QString aside = config->filePath(QStringLiteral("notes.txt"));
        QVERIFY(desktop_cases::Make(thing, File(), aside, NestedSettings()));
        const QByteArray before = desktop_cases::Snapshot(File());
        const QByteArray asideBefore = desktop_cases::Snapshot(aside);

        // The run goes on with no settings, and writing one changes nothing on the disk.
        auto read = std::make_shared<QVariant>(QStringLiteral("unread"));
        QVERIFY(desktop_cases::EndsWithinASecond([read] {
            ProgramSettings settings;
            *read = settings.Value(kRecentKey);
            settings.SetValue(kFolderKey, QStringLiteral("/home/user/wings"));
            settings.SetValue(kRecentKey, QStringList{QStringLiteral("/home/user/wings/arc.txt")});
        }));
        QVERIFY(!read->isValid());
        QCOMPARE(desktop_cases::Snapshot(File()), before);
        QCOMPARE(desktop_cases::Snapshot(aside), asideBefore);
        QCOMPARE(
            QDir(Folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
            QStringList{QStringLiteral("tovrila.conf")});
    }

    void aFileOfAnotherRunIsReadAndKeepsWhatItHeld()
    {
        {
            QSettings earlier(File(), QSettings::IniFormat);
            earlier.setValue(kRecentKey, QStringList{"/home/user/купол, №2.txt", "/home/user/\"q\".txt"});
            earlier.setValue(QStringLiteral("model/other"), 42);
        }
        ProgramSettings settings;
        QCOMPARE(settings.Value(kRecentKey).toStringList(),
                 (QStringList{"/home/user/купол, №2.txt", "/home/user/\"q\".txt"}));
        // Another run writes meanwhile; its value stays beside this run's.
        {
            QSettings other(File(), QSettings::IniFormat);
            other.setValue(QStringLiteral("model/another"), QStringLiteral("kept"));
        }
        settings.SetValue(kFolderKey, QStringLiteral("/home/user/wings"));
        const QSettings after(File(), QSettings::IniFormat);
        QCOMPARE(after.status(), QSettings::NoError);
        QCOMPARE(after.value(kFolderKey).toString(), QStringLiteral("/home/user/wings"));
        QCOMPARE(after.value(QStringLiteral("model/other")).toInt(), 42);
        QCOMPARE(after.value(QStringLiteral("model/another")).toString(), QStringLiteral("kept"));
        QCOMPARE(after.value(kRecentKey).toStringList().size(), 2);
    }

    void noFileYetIsMadeAndItGrowsByItsValueOnly()
    {
        ProgramSettings settings;
        QVERIFY(!settings.Value(kFolderKey).isValid());
        settings.SetValue(kFolderKey, QStringLiteral("/home/user/wings"));
        const QByteArray once = ReadFile(File());
        QVERIFY(once.contains("lastFolder=/home/user/wings"));
        for (int i = 0; i < 20; ++i)
            settings.SetValue(kFolderKey, QStringLiteral("/home/user/wings"));
        QCOMPARE(ReadFile(File()), once);
        QCOMPARE(QDir(Folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{QStringLiteral("tovrila.conf")});
    }

    // Settings kept elsewhere through a link are written where the link points, the link kept.
    void aLinkToASettingsFileIsWrittenThrough()
    {
        const QString kept = config->filePath(QStringLiteral("dotfiles/tovrila.conf"));
        QVERIFY(WriteFile(kept, "[dialogs]\nlastFolder=/home/user/old\n"));
        QVERIFY(QDir().mkpath(Folder()) && QFile::link(kept, File()));
        {
            ProgramSettings settings;
            QCOMPARE(settings.Value(kFolderKey).toString(), QStringLiteral("/home/user/old"));
            settings.SetValue(kFolderKey, QStringLiteral("/home/user/new"));
        }
        QCOMPARE(QFileInfo(File()).symLinkTarget(), kept);
        QCOMPARE(QSettings(kept, QSettings::IniFormat).value(kFolderKey).toString(),
                 QStringLiteral("/home/user/new"));
    }

    void aFileWithLinesARewriteWouldLoseIsNoSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("settings");
        QTest::newRow("groups and values")
            << QByteArray("[dialogs]\r\nlastFolder=/a\r\n\r\n[recent]\nfiles=/a, /b\n") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("a comment") << QByteArray("; mine\n[dialogs]\nlastFolder=/a\n") << false;
        QTest::newRow("a line of text") << QByteArray("[dialogs]\nlastFolder=/a\nrope, 3 m\n") << false;
        QTest::newRow("a value with no key") << QByteArray("=/a\n") << false;
        QTest::newRow("a key Qt reads with a doubled slash")
            << QByteArray("[recent]\n\\files=/c\nfiles=/a, /b\n") << false;
        QTest::newRow("bytes of no UTF-8")
            << QByteArray("[recent]\nfiles=/a, /b\n[dialogs]\nlastFolder=/\xff\n") << false;
        // Qt ends a line at the carriage return too, and reads the rest as a key of its own.
        QTest::newRow("keys a rewrite gives other names")
            << QByteArray("\x1bl]=\n]=\nla\x1f(ral]=\n]=\nla\x1f(ge\r=ece\n") << false;
        QTest::newRow("a nested value")
            << QByteArray("[a]\nb=@Variant(\\0\\0\\0\\t\\0\\0\\0\\0\\0)\n") << false;
    }
    void aFileWithLinesARewriteWouldLoseIsNoSettingsFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, settings);
        QVariantMap values;
        QCOMPARE(ProgramSettings::Parse(bytes, values), settings);
        if (settings && !bytes.isEmpty())
            QCOMPARE(values.value(kRecentKey).toStringList(), (QStringList{"/a", "/b"}));
    }
};

QTEST_MAIN(ProgramSettingsTest)
#include "ProgramSettingsTest.moc"
