#include "MainWindowHarness.h"
#include "app/FormFile.h"
#include "designfile/DesignFile.h"
#include "disk/DesignDisk.h"
#include "disk/SaveTemporaries.h"
#include "support/DeadPid.h"
#include "support/FailingDiskCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
const QString kTooLarge = QStringLiteral("Файл слишком велик для рисунка купола.");

// Hidden and System entries are asked for as well, since a leftover under a dot name, a FIFO or a
// broken link would otherwise go unseen. Sorting lets two listings be compared as they are.
QStringList Entries(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    names.sort(Qt::CaseSensitive);
    return names;
}

// Whether the user nobody may write the file, asked of the system in a child process that is nobody:
// root may write any file, so a test run as root judges the rights as a user's.
int MayNobodyWrite(int folder, const char *name)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(EPERM);
        ::_exit(::faccessat(folder, name, W_OK, AT_EACCESS) == 0 ? 0 : errno);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const int error = WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
    errno = error;
    return error == 0 ? 0 : -1;
}

// The disk as it is, but rights judged as the user nobody's where the test runs as root, who may write
// any file.
DiskCalls AsNobody()
{
    DiskCalls calls;
    if (::geteuid() == 0)
        calls.mayWrite = MayNobodyWrite;
    return calls;
}

// A small file system of its own, filled to the last byte; unmounted when the test ends.
class FullFileSystem
{
public:
    // Room for a design; a form with its picture page needs more.
    explicit FullFileSystem(const QString &folder, const char *size = "size=64k")
        : folder(QFile::encodeName(folder))
    {
        mounted = ::geteuid() == 0 && ::mount("tmpfs", this->folder.constData(), "tmpfs", 0, size) == 0;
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
    StandIn,
    ReadOnlyFolder,
    MissingFolder,
    Folder,
    Device,
    ReadOnlyFile,
    OthersFile,
    ListedFile
};

// Makes the saved file one the user may read but not write: read-only, another user's, or kept from the
// user by its access list. The user is nobody when the test runs as root (its rights judged by
// MayNobodyWrite), else the user who runs it, who can make only a read-only file. False when it cannot.
bool Protect(SaveCase how, const QString &file)
{
    const QByteArray path = QFile::encodeName(file);
    const bool root = ::geteuid() == 0;
    if (how != SaveCase::ReadOnlyFile && how != SaveCase::OthersFile && how != SaveCase::ListedFile)
        return true;
    // Nobody may write the file before it is protected, so what keeps nobody out is the protection alone.
    const QString folder = QFileInfo(file).path();
    if (root &&
        (::chmod(QFile::encodeName(QFileInfo(folder).path()).constData(), 0755) != 0 ||
         ::chmod(QFile::encodeName(folder).constData(), 0755) != 0 ||
         ::chown(path.constData(), 65534, 65534) != 0 || MayNobodyWrite(AT_FDCWD, path.constData()) != 0))
        return false;
    switch (how) {
    case SaveCase::ReadOnlyFile:
        return (!root || ::chown(path.constData(), 65534, 65534) == 0) &&
               ::chmod(path.constData(), 0444) == 0;
    case SaveCase::OthersFile:
        return root && ::chown(path.constData(), 4321, 4321) == 0 && ::chmod(path.constData(), 0644) == 0;
    case SaveCase::ListedFile:
        return root && ::chown(path.constData(), 0, 0) == 0 && ::chmod(path.constData(), 0666) == 0 &&
               QProcess::execute(QStringLiteral("setfacl"),
                                 {QStringLiteral("-m"), QStringLiteral("user:nobody:r--"), file}) == 0;
    default:
        return true;
    }
}
enum class OpenCase { LinkToZero, Fifo, Folder, Unreadable, Missing, NotADesign, TooLarge, Growing };

} // namespace

Q_DECLARE_METATYPE(SaveCase)
Q_DECLARE_METATYPE(OpenCase)
Q_DECLARE_METATYPE(DiskCalls)

class FileFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RestorePaletteDefaults(); }
    void init() { RestorePaletteDefaults(); }

    void saveThatFailsKeepsTheOldFile_data()
    {
        QTest::addColumn<SaveCase>("failure");
        QTest::addColumn<DiskCalls>("calls");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full file system") << SaveCase::FullDisk << DiskCalls() << kNoSpace;
        QTest::newRow("writes that fail")
            << SaveCase::StandIn << FailingCalls(DiskFault::FullDisk) << kNoSpace;
        QTest::newRow("writes that vanish")
            << SaveCase::StandIn << FailingCalls(DiskFault::VanishingWrite) << kInputOutput;
        QTest::newRow("an error on the last sync")
            << SaveCase::StandIn << FailingCalls(DiskFault::FailedSync) << kInputOutput;
        QTest::newRow("an error on the close")
            << SaveCase::StandIn << FailingCalls(DiskFault::FailedClose) << kInputOutput;
        QTest::newRow("an error on the rename")
            << SaveCase::StandIn << FailingCalls(DiskFault::FailedRename) << kInputOutput;
        QTest::newRow("no right to create")
            << SaveCase::StandIn << FailingCalls(DiskFault::NoRightToCreate) << kNoAccess;
        QTest::newRow("read-only folder") << SaveCase::ReadOnlyFolder << DiskCalls() << kNoAccess;
        QTest::newRow("missing folder") << SaveCase::MissingFolder << DiskCalls() << kMissing;
        QTest::newRow("a folder") << SaveCase::Folder << DiskCalls() << kFolder;
        QTest::newRow("a device") << SaveCase::Device << DiskCalls() << kNotRegular;
        QTest::newRow("a read-only file") << SaveCase::ReadOnlyFile << AsNobody() << kNoAccess;
        QTest::newRow("another user's file") << SaveCase::OthersFile << AsNobody() << kNoAccess;
        QTest::newRow("a file its access list keeps from the user")
            << SaveCase::ListedFile << AsNobody() << kNoAccess;
    }
    void saveThatFailsKeepsTheOldFile()
    {
        QFETCH(SaveCase, failure);
        QFETCH(DiskCalls, calls);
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
        DesignDisk failing(calls);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        dialogs.saveFiles.push_back(saved);
        dlg.OnFileSave();
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        const QString caption = dlg.windowTitle();
        const QStringList entries = Entries(folder);
        const QByteArray old = ReadAll(saved);
        if (failure == SaveCase::Folder)
            QVERIFY(QDir().mkdir(target));
        Colour(dlg, "YEL", "2T");
        const QByteArray design = Encoded(dlg);

        if (!Protect(failure, saved))
            QSKIP("another user's file and an access list are made only by root");
        if (failure == SaveCase::FullDisk)
            QVERIFY(disk.Fill());
        else if (failure == SaveCase::ReadOnlyFolder)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        dlg.SetDisk(failing);
        const QStringList before = Entries(folder);
        dialogs.asked.clear();
        dialogs.saveFiles.push_back(target);
        dlg.OnFileSave();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(dialogs.asked.size(), std::size_t(2));
        QCOMPARE(int(dialogs.asked[1].kind), int(Kind::Message));
        QCOMPARE(dialogs.asked[1].text, kErrorText);
        QCOMPARE(dialogs.asked[1].caption, kErrorCaption);
        QCOMPARE(dialogs.asked[1].detail, QFileInfo(target).fileName() + QStringLiteral(": ") + reason);
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.windowTitle(), caption + QLatin1Char('*'));
        QCOMPARE(Encoded(dlg), design);
        QVERIFY(!old.isEmpty());
        QCOMPARE(ReadAll(saved), old);
        // No temporary file is left behind, and nothing else is touched.
        QCOMPARE(Entries(folder), before);
        if (failure != SaveCase::FullDisk && failure != SaveCase::Folder)
            QCOMPARE(Entries(folder), entries);
    }

    // The window's print to a PDF file replaces the file as Save does: on a disk that cannot take the
    // new form, the old one stays whole and the error box says why.
    void printToAFileThatCannotBeWrittenKeepsTheOldForm_data()
    {
        QTest::addColumn<bool>("fullFileSystem");
        QTest::addColumn<DiskCalls>("calls");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<SaveCase>("protect");
        QTest::newRow("full file system") << true << DiskCalls() << kNoSpace << SaveCase::StandIn;
        QTest::newRow("writes that fail")
            << false << FailingCalls(DiskFault::FullDisk) << kNoSpace << SaveCase::StandIn;
        QTest::newRow("an error on the last sync")
            << false << FailingCalls(DiskFault::FailedSync) << kInputOutput << SaveCase::StandIn;
        QTest::newRow("a read-only form") << false << AsNobody() << kNoAccess << SaveCase::ReadOnlyFile;
        QTest::newRow("another user's form") << false << AsNobody() << kNoAccess << SaveCase::OthersFile;
        QTest::newRow("a form its access list keeps from the user")
            << false << AsNobody() << kNoAccess << SaveCase::ListedFile;
    }
    void printToAFileThatCannotBeWrittenKeepsTheOldForm()
    {
        QFETCH(bool, fullFileSystem);
        QFETCH(DiskCalls, calls);
        QFETCH(QString, reason);
        QFETCH(SaveCase, protect);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("forms"));
        QVERIFY(QDir().mkdir(folder));
        const FullFileSystem disk(folder, "size=2m");
        if (fullFileSystem && !disk.mounted)
            QSKIP("a small file system can be mounted only by root");
        const QString form = folder + QStringLiteral("/form.pdf");

        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        DesignDisk failing(calls);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        dialogs.printers.push_back(true);
        dialogs.printToFile = form;
        dlg.OnFilePrint();
        const QByteArray old = ReadAll(form);
        QVERIFY(old.startsWith("%PDF-"));
        QVERIFY(old.trimmed().endsWith("%%EOF"));
        QCOMPARE(dialogs.Count(Kind::Message), 0);

        Colour(dlg, "YEL", "2T");
        if (!Protect(protect, form))
            QSKIP("another user's file and an access list are made only by root");
        if (fullFileSystem)
            QVERIFY(disk.Fill());
        dlg.SetDisk(failing);
        const QStringList before = Entries(folder);
        dialogs.printers.push_back(true);
        dlg.OnFilePrint();

        QCOMPARE(dialogs.Count(Kind::Message), 1);
        QCOMPARE(dialogs.asked.back().text, kErrorText);
        QCOMPARE(dialogs.asked.back().caption, kErrorCaption);
        QCOMPARE(dialogs.asked.back().detail, QStringLiteral("form.pdf: ") + reason);
        QCOMPARE(ReadAll(form), old);
        QCOMPARE(Entries(folder), before);
    }

    // Where the system gives no file in memory, the draft is printed beside the form under the
    // program's own name, and is gone once the form is in place.
    void aFormsDraftBesideItsFileIsGoneAfterThePrint()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        const QString form = dir.filePath(QStringLiteral("form.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(form);
        DesignDisk disk;
        QStringList during;
        // Lists the folder at the moment of drawing, when the draft is there and the form is not
        // yet: one entry, which must be the draft.
        const auto print = [&](QPrinter &draft) {
            during = Entries(dir.path());
            return dlg.PrintForm(draft, std::tm{});
        };
        QCOMPARE(WriteFormFile(disk, printer, form, print, {}, FormDraft::BesideFile), QString());
        QCOMPARE(during.size(), 1);
        // The pid in the draft's name is this process's own, by which a later save can tell a
        // draft in use from one left by a process that has ended.
        QCOMPARE(TemporaryOwner(during[0].toStdString()), int(::getpid()));
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("form.pdf")});
        // The caller's printer must name the form after the call, not the draft, or its next print
        // would go to a file that is gone.
        QCOMPARE(printer.outputFileName(), form);
        QVERIFY(ReadAll(form).trimmed().endsWith("%%EOF"));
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
        QTest::newRow("17 MiB") << OpenCase::TooLarge << kTooLarge;
        QTest::newRow("a file that grows as it is read") << OpenCase::Growing << kTooLarge;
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
        case OpenCase::TooLarge:
            QVERIFY(WriteAll(path, design));
            QCOMPARE(::truncate(QFile::encodeName(path).constData(), 17 << 20), 0);
            break;
        case OpenCase::Growing:
            QVERIFY(WriteAll(path, design));
            break;
        }
        // A writer that adds a block of empty lines before each read, up to four times Open's limit.
        const int writer = failure == OpenCase::Growing
                               ? ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC)
                               : -1;
        const QByteArray block(64 * 1024, '\n');
        DiskCalls calls;
        std::uintmax_t read = 0;
        calls.read = [writer, &block, &read](int fd, void *data, std::size_t size) {
            if (writer >= 0 && read < 4 * kMaxDesignFileSize &&
                ::write(writer, block.constData(), std::size_t(block.size())) != block.size())
                return ssize_t(-1);
            const ssize_t got = ::read(fd, data, size);
            read += got > 0 ? std::uintmax_t(got) : 0;
            return got;
        };
        DesignDisk growing(calls);

        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        EditDetails(dlg, [](OrderDetails &d) { d.name = "Kept"; });
        const QByteArray shown = Encoded(dlg);
        // Open asks first about the work it would replace; the work stays unsaved.
        dialogs.yesNo.push_back(false);
        dialogs.openFiles.push_back(path);
        dlg.SetDisk(growing);

        dlg.OnFileOpen();
        if (writer >= 0)
            ::close(writer);

        QCOMPARE(dialogs.Count(Kind::Message), 1);
        QCOMPARE(dialogs.asked.back().text, kErrorText);
        QCOMPARE(dialogs.asked.back().caption, kErrorCaption);
        QCOMPARE(dialogs.asked.back().detail, QFileInfo(path).fileName() + QStringLiteral(": ") + reason);
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila*"));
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
        QCOMPARE(QByteArray::fromStdString(dlg.Design().Details().name), QByteArray("Far"));
        QCOMPARE(PanelColour(dlg, kNineCell, "1T"), PictureColour("YEL"));
        QCOMPARE(PanelColour(dlg, kNineCell, "9B"), PictureColour("ORN"));
    }

    void saveRemovesOnlyWhatAKilledSaveLeft()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("design.txt"));
        const QByteArray left = "7-cell canopy\r\nName: \r\nSize: \r\n";
        // What a save killed before its rename leaves, and the temporary of a run still saving (pid 1
        // is always there).
        const QString killed = QString::fromStdString(TemporaryName(DeadPid(), 0x00ab12cdu));
        const QString running = QString::fromStdString(TemporaryName(1, 0x00ab12cdu));
        QVERIFY(WriteAll(dir.filePath(killed), left));
        QVERIFY(WriteAll(dir.filePath(running), left));
        // A user's own files beside the design, some of the names an older rule took for leftovers.
        const QStringList users{"design.txt.Ab12Cd", "design.txt.x9Y8z7", "design.txt.backup",
                                "design.txt.000000", "other.txt.Ab12Cd",  "elsewhere.txt"};
        for (const QString &name : users)
            QVERIFY(WriteAll(dir.filePath(name), left));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere.txt")),
                            dir.filePath(QStringLiteral("design.txt.Lk12Lk"))));

        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        // The look for leftovers runs after the save, off the window's thread; the test waits for it.
        DesignDisk disk;
        dlg.SetDisk(disk);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        dialogs.saveFiles.push_back(target);
        dlg.OnFileSave();
        disk.FinishSweeps();

        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QCOMPARE(ReadAll(target), Encoded(dlg));
        QStringList expected = users;
        expected << QStringLiteral("design.txt") << QStringLiteral("design.txt.Lk12Lk") << running;
        expected.sort(Qt::CaseSensitive);
        QCOMPARE(Entries(dir.path()), expected);
        for (const QString &name : users)
            QCOMPARE(ReadAll(dir.filePath(name)), left);
    }

    // A backup saved beside the design is a file like any other of the user's: the next Save of the
    // design leaves it whole.
    void aBackupSavedBesideTheDesignSurvivesTheNextSave()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString design = dir.filePath(QStringLiteral("canopy.txt"));
        const QString backup = dir.filePath(QStringLiteral("canopy.txt.backup"));
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        // The answers are used in order: the first save goes to the design and the second to the
        // backup, so both files begin with the same bytes.
        dialogs.saveFiles = {design, backup};
        dlg.OnFileSave();
        dlg.OnFileSave();
        // Taken before the next panel is coloured. From then on the backup must keep these bytes,
        // while the design gets new ones.
        const QByteArray saved = Encoded(dlg);
        Colour(dlg, "YEL", "2T");
        dialogs.saveFiles.push_back(design);
        dlg.OnFileSave();

        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QCOMPARE(ReadAll(backup), saved);
        QCOMPARE(ReadAll(design), Encoded(dlg));
        // Exactly these two names: the backup is not removed, and the three saves leave no
        // temporary behind.
        QCOMPARE(Entries(dir.path()), (QStringList{"canopy.txt", "canopy.txt.backup"}));
    }
};

QTEST_MAIN(FileFailureTest)
#include "FileFailureTest.moc"
