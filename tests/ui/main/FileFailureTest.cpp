#include "MainWindowHarness.h"
#include "design/DesignFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace harness;
using Kind = ScriptedDialogs::Kind;

namespace {

const QString kErrorText = QStringLiteral("Ошибка");
const QString kErrorCaption = QStringLiteral("Не удается открыть файл!");
const QString kNoSpace = QStringLiteral("На диске нет свободного места.");
const QString kNoAccess = QStringLiteral("Нет прав доступа.");
const QString kMissing = QStringLiteral("Нет такого файла или папки.");
const QString kFolder = QStringLiteral("Это папка, а не файл.");
const QString kNotRegular = QStringLiteral("Это не обычный файл.");
const QString kNotDesign = QStringLiteral("Это не файл рисунка купола.");
const QString kInputOutput = QStringLiteral("Ошибка ввода-вывода.");

QStringList Entries(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    names.sort(Qt::CaseSensitive);
    return names;
}

// A QSaveFile whose writes fail as a full disk fails them, or are taken and never reach the file.
class FailingSaveFile : public QSaveFile
{
public:
    FailingSaveFile(const QString &path, bool vanish) : QSaveFile(path), vanish(vanish) {}

protected:
    qint64 writeData(const char *, qint64 length) override
    {
        if (vanish)
            return length;
        errno = ENOSPC;
        return -1;
    }

private:
    bool vanish;
};

// A small file system of its own, filled to the last byte; unmounted when the test ends.
class FullFileSystem
{
public:
    explicit FullFileSystem(const QString &folder) : folder(QFile::encodeName(folder))
    {
        mounted = ::geteuid() == 0 && ::mount("tmpfs", this->folder.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullFileSystem()
    {
        if (mounted)
            ::umount2(folder.constData(), MNT_DETACH);
    }
    bool Fill() const
    {
        QFile filler(QString::fromLocal8Bit(folder) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {
        }
        return filler.size() > 0;
    }

    QByteArray folder;
    bool mounted = false;
};

enum class SaveCase {
    FullDisk,
    FailingWrites,
    VanishingWrites,
    ReadOnlyFolder,
    MissingFolder,
    Folder,
    Device
};
enum class OpenCase { LinkToZero, Fifo, Folder, Unreadable, Missing, NotADesign };

} // namespace

Q_DECLARE_METATYPE(SaveCase)
Q_DECLARE_METATYPE(OpenCase)

class FileFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RestorePaletteDefaults(); }
    void init() { RestorePaletteDefaults(); }

    void saveThatFailsKeepsTheOldFile_data()
    {
        QTest::addColumn<SaveCase>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full file system") << SaveCase::FullDisk << kNoSpace;
        QTest::newRow("writes that fail") << SaveCase::FailingWrites << kNoSpace;
        QTest::newRow("writes that vanish") << SaveCase::VanishingWrites << kInputOutput;
        QTest::newRow("read-only folder") << SaveCase::ReadOnlyFolder << kNoAccess;
        QTest::newRow("missing folder") << SaveCase::MissingFolder << kMissing;
        QTest::newRow("a folder") << SaveCase::Folder << kFolder;
        QTest::newRow("a device") << SaveCase::Device << kNotRegular;
    }
    void saveThatFailsKeepsTheOldFile()
    {
        QFETCH(SaveCase, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("designs"));
        QVERIFY(QDir().mkdir(folder));
        const FullFileSystem disk(folder);
        if (failure == SaveCase::FullDisk && !disk.mounted)
            QSKIP("a small file system can be mounted only by root");
        if (failure == SaveCase::ReadOnlyFolder && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");

        // The file saved first, whose bytes the failed save must leave as they are.
        const QString saved = folder + (failure == SaveCase::Folder ? QStringLiteral("/first.txt")
                                                                    : QStringLiteral("/design.txt"));
        QString target = saved;
        if (failure == SaveCase::MissingFolder)
            target = folder + QStringLiteral("/missing/design.txt");
        else if (failure == SaveCase::Folder)
            target = folder + QStringLiteral("/design.txt");
        else if (failure == SaveCase::Device)
            target = QStringLiteral("/dev/null");

        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        dialogs.saveFiles.push_back(saved);
        dlg.OnFileSave();
        QVERIFY(!dlg.IsModified());
        const QString caption = dlg.windowTitle();
        const QStringList entries = Entries(folder);
        const QByteArray old = ReadAll(saved);
        if (failure == SaveCase::Folder)
            QVERIFY(QDir().mkdir(target));
        Colour(dlg, "YEL", "2T");
        const QByteArray design = Encoded(dlg);

        switch (failure) {
        case SaveCase::FullDisk:
            QVERIFY(disk.Fill());
            break;
        case SaveCase::FailingWrites:
        case SaveCase::VanishingWrites:
            dlg.SetSaveFileMaker([vanish = failure == SaveCase::VanishingWrites](const QString &path) {
                return std::make_unique<FailingSaveFile>(path, vanish);
            });
            break;
        case SaveCase::ReadOnlyFolder:
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            break;
        default:
            break;
        }
        const QStringList before = Entries(folder);
        dialogs.asked.clear();
        dialogs.saveFiles.push_back(target);
        dlg.OnFileSave();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(dialogs.asked.size(), std::size_t(2));
        QCOMPARE(int(dialogs.asked[1].kind), int(Kind::Message));
        QCOMPARE(dialogs.asked[1].text, kErrorText);
        QCOMPARE(dialogs.asked[1].caption, kErrorCaption);
        QCOMPARE(dialogs.asked[1].detail, reason);
        QVERIFY(dlg.IsModified());
        QCOMPARE(dlg.windowTitle(), caption);
        QCOMPARE(Encoded(dlg), design);
        QVERIFY(!old.isEmpty());
        QCOMPARE(ReadAll(saved), old);
        // No temporary file is left behind, and nothing else is touched.
        QCOMPARE(Entries(folder), before);
        if (failure != SaveCase::FullDisk && failure != SaveCase::Folder)
            QCOMPARE(Entries(folder), entries);
    }

    void openOfWhatCannotBeReadChangesNothing_data()
    {
        QTest::addColumn<OpenCase>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link to /dev/zero") << OpenCase::LinkToZero << kNotRegular;
        QTest::newRow("FIFO") << OpenCase::Fifo << kNotRegular;
        QTest::newRow("folder") << OpenCase::Folder << kFolder;
        QTest::newRow("no read permission") << OpenCase::Unreadable << kNoAccess;
        QTest::newRow("missing file") << OpenCase::Missing << kMissing;
        QTest::newRow("not a design") << OpenCase::NotADesign << kNotDesign;
    }
    void openOfWhatCannotBeReadChangesNothing()
    {
        QFETCH(OpenCase, failure);
        QFETCH(QString, reason);
        if (failure == OpenCase::Unreadable && ::geteuid() == 0)
            QSKIP("root reads a file without read permission");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("chosen.txt"));
        const QByteArray design = "7-cell canopy\r\nName: Other\r\nSize: \r\nLinks: \r\nLines: \r\n"
                                  "Comment: 0\r\n\r\n1T: BLK\r\n";
        switch (failure) {
        case OpenCase::LinkToZero:
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            break;
        case OpenCase::Fifo:
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case OpenCase::Folder:
            QVERIFY(QDir().mkdir(path));
            break;
        case OpenCase::Unreadable:
            QVERIFY(WriteAll(path, design));
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
            break;
        case OpenCase::Missing:
            break;
        case OpenCase::NotADesign:
            QVERIFY(WriteAll(path, "Name: Other\r\n1T: BLK\r\n"));
            break;
        }

        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        EditDetails(dlg, [](OrderDetails &d) { d.name = "Kept"; });
        const QByteArray shown = Encoded(dlg);
        dialogs.openFiles.push_back(path);

        dlg.OnFileOpen();

        QCOMPARE(dialogs.Count(Kind::Message), 1);
        QCOMPARE(dialogs.asked.back().text, kErrorText);
        QCOMPARE(dialogs.asked.back().caption, kErrorCaption);
        QCOMPARE(dialogs.asked.back().detail, reason);
        QVERIFY(dlg.IsModified());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila"));
        QCOMPARE(Encoded(dlg), shown);
        QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), PictureColour("RED"));
        if (failure == OpenCase::Unreadable) {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(ReadAll(path), design);
        }
    }

    void openReadsADesignLongerThanItsReadBlocks()
    {
        // The later line of a panel wins, here more than 64 KB after the first.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.txt"));
        QByteArray file = "9-cell canopy\r\nName: Far\r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n"
                          "1T: RED\r\n";
        while (file.size() < 300 * 1024)
            file += QByteArray(200, 'x') + "\r\n\r\n";
        file += "1T: YEL\r\n9B: ORN";
        QVERIFY(WriteAll(path, file));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dialogs.openFiles.push_back(path);
        dlg.OnFileOpen();
        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QCOMPARE(dlg.CurrentKind(), kNineCell);
        QCOMPARE(QByteArray::fromStdString(dlg.Details().name), QByteArray("Far"));
        QCOMPARE(PanelColour(dlg, kNineCell, "1T"), PictureColour("YEL"));
        QCOMPARE(PanelColour(dlg, kNineCell, "9B"), PictureColour("ORN"));
    }

    void saveRemovesOnlyWhatAKilledSaveLeft()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("design.txt"));
        const QByteArray left = "7-cell canopy\r\nName: \r\nSize: \r\n";
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
        QVERIFY(WriteAll(elsewhere, left));
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("design.txt.Ab12Cd")), left));
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("design.txt.x9Y8z7")), left));
        // A user's own files beside the design, and leftovers of another design.
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("design.txt.backup")), "my notes"));
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("design.txt.Ab12C")), left));
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("design.txt.Ab12Cde")), left));
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("other.txt.Ab12Cd")), left));
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("design.txt.Zz00Zz")), left + QByteArray(70000, ' ')));
        QVERIFY(QFile::link(elsewhere, dir.filePath(QStringLiteral("design.txt.Lk12Lk"))));

        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        dialogs.saveFiles.push_back(target);
        dlg.OnFileSave();

        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QCOMPARE(ReadAll(target), Encoded(dlg));
        QCOMPARE(
            Entries(dir.path()),
            (QStringList{"design.txt", "design.txt.Ab12C", "design.txt.Ab12Cde", "design.txt.Lk12Lk",
                         "design.txt.Zz00Zz", "design.txt.backup", "elsewhere.txt", "other.txt.Ab12Cd"}));
        QCOMPARE(ReadAll(elsewhere), left);
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("design.txt.backup"))), QByteArray("my notes"));
    }
};

QTEST_MAIN(FileFailureTest)
#include "FileFailureTest.moc"
