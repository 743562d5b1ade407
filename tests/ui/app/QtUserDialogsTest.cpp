#include "app/QtUserDialogs.h"

#include "app/FileIconsByName.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Look = std::function<void(QFileDialog &)>;

// Ends the dialog however the look at it went, so a failed check cannot leave the test waiting on it.
struct RejectOnLeave {
    // Not owned, and null when the active modal widget is no file dialog.
    QFileDialog *dialog;
    ~RejectOnLeave()
    {
        // A look that accepted or rejected the dialog has already hidden it, and a reject after
        // that would overwrite its result.
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
};

// True only when the file opened and took every byte; write gives the number of bytes taken, or
// -1, so a short write fails too.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a caller can poll for a file that does not exist
// yet.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The object name is the one Qt's own widget dialog gives its name field; the result is null in a
// dialog without such a child, as a native one is.
QLineEdit *NameBox(QFileDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// The files the dialog lists, by name.
QStringList Listed(QFileDialog &dialog)
{
    auto *list = dialog.findChild<QListView *>(QStringLiteral("listView"));
    QStringList names;
    // Without a list view the result is empty, which no row of the tables expects.
    if (!list)
        return names;
    const QAbstractItemModel *model = list->model();
    // The model is a tree over the file system, so rows are counted under the view's root index,
    // the folder on show, and not at the top of the model.
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
        names << model->index(row, 0, list->rootIndex()).data().toString();
    // The view's order is not under test; sorted names can be compared with the tables, which are
    // written in this order.
    names.sort();
    return names;
}

// Picks the filter list's next entry from the keyboard, as a user does.
void NextFilter(QFileDialog &dialog)
{
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    // A failed check returns from this helper only and marks the test as failed; the caller goes
    // on with its next line.
    QVERIFY(types);
    // On a key press the combo box emits activated, which the dialog answers by applying the
    // filter; setCurrentIndex would change the entry without that signal.
    QTest::keyClick(types, Qt::Key_Down);
}

} // namespace

class QtUserDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startFolder_data();
    void startFolder();
    void theFolderLastUsedIsWrittenForTheNextRun();
    void allFilesListsEveryFile_data();
    void allFilesListsEveryFile();
    void openTakesTheFileAsNamed_data();
    void openTakesTheFileAsNamed();
    void saveKeepsTheTypedNameUnderAllFiles();
    void thePictureExportIsTitledAsItsCommand();
    void thePictureIsProposedBesideTheDesign();
    void onlyAFolderUsedOnAFileSystemIsRemembered_data();
    void onlyAFolderUsedOnAFileSystemIsRemembered();
    void noFileIsOpenedToBeListed();
    void theDialogTypesFilesByTheirNames();
    void fileDialogsOpenReadableAndKeepTheirSize_data();
    void fileDialogsOpenReadableAndKeepTheirSize();
    void thePreviewOpensAtFitWidthAndKeepsItsSize();

private:
    // Runs the chooser of the kind given over owner and hands its dialog to look, which ends it.
    QString Choose(const QString &kind, QWidget *owner, const Look &look);
    // Has to be the path QSettings builds under the root set in init, as tests put a file here
    // before the chooser exists and read it after the chooser has run.
    QString SettingsFile() const { return config->filePath(QStringLiteral("tovrila/tovrila.conf")); }

    // Made at the first dialog of a test, so it opens the settings the test has prepared.
    std::unique_ptr<QtUserDialogs> dialogs;
    // Each temporary folder is deleted along with its object, so it lasts through the test and its
    // cleanup, until init makes the next one.
    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QTemporaryDir> files;
    // HOME as it was before init changed it, for cleanup to put back.
    QByteArray savedHome;
};

void QtUserDialogsTest::init()
{
    // Each test reads and writes settings, a home and files of its own.
    dialogs.reset();
    // The previous chooser is gone by now, so nothing of it is still using the folders that are
    // deleted by these assignments.
    config = std::make_unique<QTemporaryDir>();
    home = std::make_unique<QTemporaryDir>();
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(config->isValid() && home->isValid() && files->isValid());
    // The path counts only for QSettings objects made after this call, so it has to be set before
    // the first Choose of the test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config->path());
    savedHome = qgetenv("HOME");
    // Qt takes the home folder from HOME on Unix, so a chooser that falls back to home lands in a
    // folder the test owns.
    qputenv("HOME", home->path().toLocal8Bit());
    // The names are picked so that the filters tell apart: the text filter lists two of them, the
    // PNG filter one and the filter for all files four.
    for (const char *name : {"a.txt", "b.png", "noext", "wing.txt"})
        QVERIFY(WriteFile(files->filePath(QString::fromLatin1(name)), "7-cell canopy\r\n"));
}

void QtUserDialogsTest::cleanup()
{
    // Runs after a failed test as well, so the changed HOME does not reach the next one.
    qputenv("HOME", savedHome);
}

QString QtUserDialogsTest::Choose(const QString &kind, QWidget *owner, const Look &look)
{
    bool looked = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        RejectOnLeave guard{dialog};
        QVERIFY(dialog);
        looked = true;
        look(*dialog);
    });
    if (!dialogs)
        dialogs = std::make_unique<QtUserDialogs>();
    const QString chosen = kind == u"open"   ? dialogs->ChooseOpenFile(owner)
                           : kind == u"save" ? dialogs->ChooseSaveFile(owner)
                           : kind == u"view"
                               ? dialogs->ChoosePictureFile(owner, QStringLiteral("Экспорт вида"))
                               : dialogs->ChoosePictureFile(owner, QStringLiteral("Экспорт рисунка"));
    if (!looked)
        qWarning("the %s dialog was not shown", qPrintable(kind));
    return chosen;
}

void QtUserDialogsTest::startFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("design");   // the window's file: "", "here" or "gone"
    QTest::addColumn<QString>("lastUsed"); // a folder chosen before: "", "here" or "gone"
    QTest::addColumn<QString>("settings"); // the settings file before: "", "broken" or "unreadable"
    QTest::addColumn<QString>("expected"); // "design", "last" or "home"

    // The order of preference is checked for each chooser: the design's folder wins although a
    // folder last used is there too, that folder comes next, and home is the last resort.
    for (const char *kind : {"open", "save", "picture"}) {
        QTest::addRow("%s: the design's folder", kind) << kind << "here"
                                                       << "here"
                                                       << ""
                                                       << "design";
        QTest::addRow("%s: the folder last used", kind) << kind << ""
                                                        << "here"
                                                        << ""
                                                        << "last";
        QTest::addRow("%s: home", kind) << kind << ""
                                        << ""
                                        << ""
                                        << "home";
    }
    QTest::newRow("the design's folder is gone") << "open"
                                                 << "gone"
                                                 << "here"
                                                 << ""
                                                 << "last";
    // With no design and the remembered folder deleted, nothing is left but home.
    QTest::newRow("the folder last used is gone") << "save"
                                                  << ""
                                                  << "gone"
                                                  << ""
                                                  << "home";
    // A file that does not parse is read as empty and left as it is: the choice made over it is not
    // written into it.
    QTest::newRow("a broken settings file") << "open"
                                            << ""
                                            << "here"
                                            << "broken"
                                            << "home";
    // Broken settings take away only the remembered folder; the design's own folder does not
    // depend on them.
    QTest::newRow("a broken settings file, a design") << "save"
                                                      << "here"
                                                      << ""
                                                      << "broken"
                                                      << "design";
    // A folder was chosen earlier in this very run, yet home is expected: without usable settings
    // the choice is not remembered in memory either.
    QTest::newRow("an unreadable settings file") << "picture"
                                                 << ""
                                                 << "here"
                                                 << "unreadable"
                                                 << "home";
}

void QtUserDialogsTest::startFolder()
{
    QFETCH(QString, kind);
    QFETCH(QString, design);
    QFETCH(QString, lastUsed);
    QFETCH(QString, settings);
    QFETCH(QString, expected);

    const QString designFolder = files->filePath(QStringLiteral("designs"));
    const QString lastFolder = files->filePath(QStringLiteral("last"));
    QVERIFY(QDir().mkpath(designFolder) && QDir().mkpath(lastFolder));

    // The broken file names a folder that exists: a reader that took it would start there.
    QByteArray settingsBytes;
    QVERIFY(QDir().mkpath(config->filePath(QStringLiteral("tovrila"))));
    if (settings == u"broken") {
        settingsBytes = "[dialogs\nlastFolder=" + designFolder.toUtf8() + "\n\x01\xff\n";
        QVERIFY(WriteFile(SettingsFile(), settingsBytes));
    } else if (settings == u"unreadable") {
        QVERIFY(QDir().mkpath(SettingsFile()));
    }

    QWidget window;
    auto *owner = new QPushButton(&window);
    if (!design.isEmpty())
        window.setWindowFilePath(designFolder + QStringLiteral("/wing.txt"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The folder last used is the one a file was last chosen in, in a dialog over no design.
    if (!lastUsed.isEmpty()) {
        QWidget plain;
        const QString chosen = Choose(QStringLiteral("save"), &plain, [&](QFileDialog &dialog) {
            dialog.setDirectory(lastFolder);
            NameBox(dialog)->setText(QStringLiteral("earlier"));
            QTest::keyClick(NameBox(dialog), Qt::Key_Return);
        });
        QCOMPARE(chosen, lastFolder + QStringLiteral("/earlier.txt"));
        // The window saved it there.
        dialogs->FileUsed(chosen);
    }
    if (design == u"gone")
        QVERIFY(QDir(designFolder).removeRecursively());
    if (lastUsed == u"gone")
        QVERIFY(QDir(lastFolder).removeRecursively());

    QString started, name;
    const QString chosen = Choose(kind, owner, [&](QFileDialog &dialog) {
        started = dialog.directory().absolutePath();
        name = NameBox(dialog) ? NameBox(dialog)->text() : QStringLiteral("no name box");
        dialog.reject();
    });
    QVERIFY(chosen.isEmpty());
    const QString folder = expected == u"design" ? designFolder
                           : expected == u"last" ? lastFolder
                                                 : QDir(home->path()).absolutePath();
    QCOMPARE(started, QDir(folder).absolutePath());
    // The picture of a design is proposed under the design's name; Save and Open propose nothing.
    QCOMPARE(name, kind == u"picture" && !design.isEmpty() ? QStringLiteral("wing.png") : QString());
    if (settings == u"broken")
        QCOMPARE(ReadFile(SettingsFile()), settingsBytes);
}

void QtUserDialogsTest::theFolderLastUsedIsWrittenForTheNextRun()
{
    const QString folder = files->filePath(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(folder));
    QWidget owner;
    const QString chosen = Choose(QStringLiteral("picture"), &owner, [&](QFileDialog &dialog) {
        QCOMPARE(dialog.directory().absolutePath(), QDir(home->path()).absolutePath());
        dialog.setDirectory(folder);
        NameBox(dialog)->setText(QStringLiteral("wing"));
        QTest::keyClick(NameBox(dialog), Qt::Key_Return);
    });
    QCOMPARE(chosen, folder + QStringLiteral("/wing.png"));
    // Chosen is not enough: the folder is remembered once the picture was written there.
    QVERIFY(!ReadFile(SettingsFile()).contains(folder.toUtf8()));
    dialogs->FileUsed(chosen);
    // The next run reads the file, not this run's memory.
    QTRY_VERIFY(ReadFile(SettingsFile()).contains(folder.toUtf8()));
    QCOMPARE(QSettings(SettingsFile(), QSettings::IniFormat).status(), QSettings::NoError);
}

void QtUserDialogsTest::allFilesListsEveryFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("filter"); // how many times the next filter is picked
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("listed");

    const QStringList every = {"a.txt", "b.png", "noext", "wing.txt"};
    QTest::newRow("open, text files")
        << "open" << 0 << "Text files (*.txt)" << QStringList{"a.txt", "wing.txt"};
    QTest::newRow("open, all files") << "open" << 1 << "All files (*.*)" << every;
    QTest::newRow("save, all files") << "save" << 1 << "All files (*.*)" << every;
    QTest::newRow("picture, PNG pictures") << "picture" << 0 << "Рисунки PNG (*.png)" << QStringList{"b.png"};
    QTest::newRow("picture, all files") << "picture" << 1 << "All files (*.*)" << every;
}

void QtUserDialogsTest::allFilesListsEveryFile()
{
    QFETCH(QString, kind);
    QFETCH(int, filter);
    QFETCH(QString, shown);
    QFETCH(QStringList, listed);

    QWidget owner;
    // The design's path makes the dialog start in the folder with the four known files.
    owner.setWindowFilePath(files->filePath(QStringLiteral("a.txt")));
    QString current;
    QStringList filters, seen;
    Choose(kind, &owner, [&](QFileDialog &dialog) {
        for (int i = 0; i < filter; ++i)
            NextFilter(dialog);
        current = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentText();
        filters = dialog.nameFilters();
        // The file model is filled from another thread and the filter takes effect later, so the
        // list is polled while events are handled.
        QTRY_COMPARE(Listed(dialog), listed);
        seen = Listed(dialog);
        dialog.reject();
    });
    QCOMPARE(current, shown);
    // Reads as an empty string if there is no second filter, so a chooser with one filter fails
    // the comparison and does not stop the program.
    QCOMPARE(filters.value(1), QStringLiteral("All files (*.*)"));
    // If the poll above gave up, the callback returned before seen was set, and this compares an
    // empty list.
    QCOMPARE(seen, listed);
}

void QtUserDialogsTest::openTakesTheFileAsNamed_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opened");

    QTest::newRow("a file without a suffix, all files") << 1 << "noext"
                                                        << "noext";
    // A file called noext exists, so the name is taken as typed and no .txt is added, though the
    // text filter is in force.
    QTest::newRow("a file without a suffix, text files") << 0 << "noext"
                                                         << "noext";
    // No file is called wing but wing.txt is there, so here the suffix is added.
    QTest::newRow("a name completed by the default suffix") << 0 << "wing"
                                                            << "wing.txt";
    QTest::newRow("a name with its suffix") << 1 << "b.png"
                                            << "b.png";
}

void QtUserDialogsTest::openTakesTheFileAsNamed()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, opened);

    QWidget owner;
    owner.setWindowFilePath(files->filePath(QStringLiteral("a.txt")));
    QString refused;
    const QString chosen = Choose(QStringLiteral("open"), &owner, [&](QFileDialog &dialog) {
        for (int i = 0; i < filter; ++i)
            NextFilter(dialog);
        NameBox(dialog)->setFocus();
        // Typed as key events, which the field reports as edits by the user; setText does not.
        QTest::keyClicks(NameBox(dialog), typed);
        // A name the dialog does not find brings up its message, which is answered here.
        QTimer::singleShot(0, this, [&] {
            // Runs while the Return key below is still being handled, inside the message's own
            // event loop if there is one; with no message open it does nothing.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                refused = box->text();
                box->reject();
            }
        });
        QTest::keyClick(NameBox(dialog), Qt::Key_Return);
    });
    // Compared before the path, so a refusal shows up with the dialog's own words and not just as
    // an empty path.
    QCOMPARE(refused, QString());
    QCOMPARE(chosen, files->filePath(opened));
}

// Qt's dialog can rewrite the suffix of a typed name when the filter changes in save mode, so the
// name is read after each change of filter and once more in the path returned.
void QtUserDialogsTest::saveKeepsTheTypedNameUnderAllFiles()
{
    QWidget owner;
    owner.setWindowFilePath(files->filePath(QStringLiteral("a.txt")));
    QString afterAll, afterText;
    const QString chosen = Choose(QStringLiteral("save"), &owner, [&](QFileDialog &dialog) {
        NameBox(dialog)->setFocus();
        QTest::keyClicks(NameBox(dialog), QStringLiteral("ridge.txt"));
        NextFilter(dialog);
        afterAll = NameBox(dialog)->text();
        // Picked again, the filter leaves it too.
        QTest::keyClick(dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")), Qt::Key_Down);
        // A failure returns before Return is pressed; the dialog is then rejected by the guard in
        // Choose and chosen is empty.
        QCOMPARE(NameBox(dialog)->text(), QStringLiteral("ridge.txt"));
        QTest::keyClick(NameBox(dialog), Qt::Key_Return);
    });
    QCOMPARE(afterAll, QStringLiteral("ridge.txt"));
    QCOMPARE(chosen, files->filePath(QStringLiteral("ridge.txt")));
}

void QtUserDialogsTest::thePictureExportIsTitledAsItsCommand()
{
    QWidget owner;
    QString picture, view, save;
    Choose(QStringLiteral("picture"), &owner, [&](QFileDialog &dialog) {
        picture = dialog.windowTitle();
        dialog.reject();
    });
    Choose(QStringLiteral("view"), &owner, [&](QFileDialog &dialog) {
        view = dialog.windowTitle();
        dialog.reject();
    });
    Choose(QStringLiteral("save"), &owner, [&](QFileDialog &dialog) {
        save = dialog.windowTitle();
        dialog.reject();
    });
    QCOMPARE(picture, QStringLiteral("Экспорт рисунка"));
    QCOMPARE(view, QStringLiteral("Экспорт вида"));
    QVERIFY(save != picture);
}

void QtUserDialogsTest::thePictureIsProposedBesideTheDesign()
{
    const QString folder = files->filePath(QStringLiteral("kit"));
    QVERIFY(QDir().mkpath(folder));
    QWidget owner;
    // The design's name has a dot of its own: only the last suffix gives way to the picture's.
    owner.setWindowFilePath(folder + QStringLiteral("/wing.v2.txt"));
    QString proposed;
    const QString chosen = Choose(QStringLiteral("picture"), &owner, [&](QFileDialog &dialog) {
        proposed = NameBox(dialog)->text();
        QTest::keyClick(NameBox(dialog), Qt::Key_Return);
    });
    QCOMPARE(proposed, QStringLiteral("wing.v2.png"));
    QCOMPARE(chosen, folder + QStringLiteral("/wing.v2.png"));
}

void QtUserDialogsTest::onlyAFolderUsedOnAFileSystemIsRemembered_data()
{
    QTest::addColumn<QString>("used");     // the file used last, after one in "remembered": "" for none
    QTest::addColumn<QString>("settings"); // a folder the settings name by hand instead, or ""
    QTest::addColumn<QString>("then");     // what becomes of the folder used: "", "removed", "unreadable"
    QTest::addColumn<QString>("expected"); // "used", "remembered" or "home"

    QTest::newRow("a folder used") << "used/wing.txt"
                                   << ""
                                   << ""
                                   << "used";
    QTest::newRow("a save that failed: chosen, never used") << ""
                                                            << ""
                                                            << ""
                                                            << "remembered";
    QTest::newRow("a file on proc") << "/proc/kupol.txt"
                                    << ""
                                    << ""
                                    << "remembered";
    QTest::newRow("a folder of proc") << "/proc/self/kupol.txt"
                                      << ""
                                      << ""
                                      << "remembered";
    QTest::newRow("a file on sysfs") << "/sys/kernel/kupol.txt"
                                     << ""
                                     << ""
                                     << "remembered";
    QTest::newRow("a device") << "/dev/null"
                              << ""
                              << ""
                              << "remembered";
    QTest::newRow("a folder used, removed since") << "used/wing.txt"
                                                  << ""
                                                  << "removed"
                                                  << "home";
    QTest::newRow("a folder used, unreadable since") << "used/wing.txt"
                                                     << ""
                                                     << "unreadable"
                                                     << "home";
    QTest::newRow("settings naming proc") << ""
                                          << "/proc"
                                          << ""
                                          << "home";
    QTest::newRow("settings naming a folder of dev") << ""
                                                     << "/dev/shm"
                                                     << ""
                                                     << "home";
    QTest::newRow("settings naming a relative folder") << ""
                                                       << "tmp"
                                                       << ""
                                                       << "home";
}

void QtUserDialogsTest::onlyAFolderUsedOnAFileSystemIsRemembered()
{
    QFETCH(QString, used);
    QFETCH(QString, settings);
    QFETCH(QString, then);
    QFETCH(QString, expected);
    if (then == u"unreadable" && ::geteuid() == 0)
        QSKIP("every folder is readable to root");

    const QString remembered = files->filePath(QStringLiteral("remembered"));
    const QString usedFolder = files->filePath(QStringLiteral("used"));
    QVERIFY(QDir().mkpath(remembered) && QDir().mkpath(usedFolder));
    if (!settings.isEmpty()) {
        QVERIFY(QDir().mkpath(config->filePath(QStringLiteral("tovrila"))));
        QVERIFY(WriteFile(SettingsFile(), "[dialogs]\nlastFolder=" + settings.toUtf8() + "\n"));
    }
    dialogs = std::make_unique<QtUserDialogs>();
    if (settings.isEmpty())
        dialogs->FileUsed(remembered + QStringLiteral("/first.txt"));

    QWidget owner;
    // Chosen in a dialog, as a Save that then fails would choose it.
    const QString chosen = Choose(QStringLiteral("save"), &owner, [&](QFileDialog &dialog) {
        dialog.setDirectory(usedFolder);
        NameBox(dialog)->setText(QStringLiteral("chosen"));
        QTest::keyClick(NameBox(dialog), Qt::Key_Return);
    });
    QCOMPARE(chosen, usedFolder + QStringLiteral("/chosen.txt"));
    if (!used.isEmpty())
        dialogs->FileUsed(QDir::isAbsolutePath(used) ? used : files->filePath(used));
    if (then == u"removed")
        QVERIFY(QDir(usedFolder).removeRecursively());
    if (then == u"unreadable")
        QVERIFY(QFile::setPermissions(usedFolder, QFileDevice::WriteOwner));

    // The next run: its dialog starts where the rule says.
    dialogs = std::make_unique<QtUserDialogs>();
    QString started;
    Choose(QStringLiteral("open"), &owner, [&](QFileDialog &dialog) {
        started = dialog.directory().absolutePath();
        dialog.reject();
    });
    if (then == u"unreadable")
        QFile::setPermissions(usedFolder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString folder = expected == u"used"         ? usedFolder
                           : expected == u"remembered" ? remembered
                                                       : QDir(home->path()).absolutePath();
    QCOMPARE(started, QDir(folder).absolutePath());
}

// A file's bytes that tell its type where its name does not: a PNG picture without a suffix, as
// /proc/kmsg has none.
constexpr char kPngBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";

void QtUserDialogsTest::noFileIsOpenedToBeListed()
{
    const QString disguised = files->filePath(QStringLiteral("picture"));
    QVERIFY(WriteFile(disguised, QByteArray(kPngBytes, sizeof kPngBytes - 1)));
    // Whoever reads the bytes takes it for a picture, as Qt's own provider does.
    QCOMPARE(QFileIconProvider().type(QFileInfo(disguised)),
             QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")).comment());
    // A FIFO with no writer keeps whoever opens it waiting; so may /proc/kmsg and some devices.
    const QString fifo = files->filePath(QStringLiteral("pipe.txt"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // A link is followed by whoever reads it.
    const QString link = files->filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(disguised, link));
    QCOMPARE(QFileIconProvider().type(QFileInfo(link)),
             QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")).comment());
    struct Named {
        QStringList types;
        bool icons = true;
    };
    auto named = std::make_shared<std::promise<Named>>();
    std::future<Named> told = named->get_future();
    std::thread([named, fifo, disguised, link] {
        FileIconsByName icons;
        Named n;
        for (const QString &path :
             {disguised, link, fifo, QStringLiteral("/proc/kmsg"), QStringLiteral("/dev/zero")}) {
            n.icons = n.icons && !icons.icon(QFileInfo(path)).isNull();
            n.types << icons.type(QFileInfo(path));
        }
        named->set_value(n);
    }).detach();
    QVERIFY2(told.wait_for(std::chrono::seconds(10)) == std::future_status::ready,
             "the provider opened a file");
    const Named n = told.get();
    // Told by the name alone: a name without a suffix tells nothing, the FIFO is a text file by its
    // suffix.
    const QMimeDatabase mime;
    const QString unknown = mime.mimeTypeForName(QStringLiteral("application/octet-stream")).comment();
    QCOMPARE(n.types.mid(0, 3),
             (QStringList{unknown, unknown, mime.mimeTypeForName(QStringLiteral("text/plain")).comment()}));
    QVERIFY(n.icons);
}

void QtUserDialogsTest::theDialogTypesFilesByTheirNames()
{
    QVERIFY(
        WriteFile(files->filePath(QStringLiteral("picture")), QByteArray(kPngBytes, sizeof kPngBytes - 1)));
    QVERIFY(::mkfifo(QFile::encodeName(files->filePath(QStringLiteral("pipe.txt"))).constData(), 0600) == 0);
    QWidget owner;
    owner.setWindowFilePath(files->filePath(QStringLiteral("a.txt")));
    QString type;
    Choose(QStringLiteral("open"), &owner, [&](QFileDialog &dialog) {
        NextFilter(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(Listed(dialog).contains(QStringLiteral("picture")), 5000);
        dialog.setViewMode(QFileDialog::Detail);
        auto *model = dialog.findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model"));
        QVERIFY(model);
        // The model's own thread fills in the type column, from the name.
        QTRY_VERIFY_WITH_TIMEOUT(
            (type = model->index(files->filePath(QStringLiteral("picture")), 2).data().toString()) !=
                QString(),
            5000);
        dialog.reject();
    });
    QCOMPARE(type, QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")).comment());
}

// The size a dialog opens at where the screen has room for `wanted`: `wanted`, else the screen's room.
static QSize WithinScreen(QSize wanted)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    return wanted.boundedTo(screen);
}

void QtUserDialogsTest::fileDialogsOpenReadableAndKeepTheirSize_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"open", "save", "picture"})
        QTest::newRow(kind) << kind;
}

void QtUserDialogsTest::fileDialogsOpenReadableAndKeepTheirSize()
{
    QFETCH(QString, kind);
    QWidget owner;
    QSize first;
    const QSize wanted = WithinScreen({900, 600});
    Choose(kind, &owner, [&](QFileDialog &dialog) {
        first = dialog.size();
        dialog.resize(first - QSize(30, 20));
        dialog.reject();
    });
    // At 900 x 600 where the screen has room, and never beyond it.
    if (WithinScreen({1000, 700}) == QSize(1000, 700))
        QCOMPARE(first, wanted);
    QVERIFY2(first.width() >= wanted.width() - 20 && first.height() >= wanted.height() - 40,
             qPrintable(QStringLiteral("%1 x %2").arg(first.width()).arg(first.height())));
    QVERIFY(first.boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()) == first);
    // The size the user left is the size of the next dialog, of any kind, in the next run too.
    dialogs = std::make_unique<QtUserDialogs>();
    QSize next;
    Choose(kind == u"open" ? QStringLiteral("save") : QStringLiteral("open"), &owner,
           [&](QFileDialog &dialog) {
               next = dialog.size();
               dialog.reject();
           });
    QCOMPARE(next, first - QSize(30, 20));
}

void QtUserDialogsTest::thePreviewOpensAtFitWidthAndKeepsItsSize()
{
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const auto run = [&](const std::function<void(QPrintPreviewDialog &)> &look) {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, &owner);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [](QPrinter *target) {
            QPainter painter(target);
            painter.drawText(100, 100, QStringLiteral("Canopy"));
        });
        bool looked = false;
        QTimer::singleShot(0, this, [&] {
            looked = true;
            look(preview);
            preview.reject();
        });
        if (!dialogs)
            dialogs = std::make_unique<QtUserDialogs>();
        dialogs->Run(preview);
        QVERIFY(looked);
    };
    QSize first;
    QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::CustomZoom;
    bool fitWidthChecked = false;
    run([&](QPrintPreviewDialog &preview) {
        first = preview.size();
        auto *widget = preview.findChild<QPrintPreviewWidget *>();
        mode = widget ? widget->zoomMode() : mode;
        for (const QAction *action : preview.findChildren<QAction *>())
            if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Fit width"))
                fitWidthChecked = action->isChecked();
        preview.resize(first - QSize(50, 40));
    });
    // At 900 x 700 where the screen has room, else as large as the screen.
    const QSize wanted = WithinScreen({900, 700});
    if (WithinScreen({1000, 800}) == QSize(1000, 800))
        QCOMPARE(first, wanted);
    QVERIFY2(first.width() >= wanted.width() - 20 && first.height() >= wanted.height() - 40,
             qPrintable(QStringLiteral("%1 x %2").arg(first.width()).arg(first.height())));
    QCOMPARE(mode, QPrintPreviewWidget::FitToWidth);
    QVERIFY(fitWidthChecked);
    dialogs = std::make_unique<QtUserDialogs>();
    QSize next;
    run([&](QPrintPreviewDialog &preview) { next = preview.size(); });
    QCOMPARE(next, first - QSize(50, 40));
}

// Makes the QApplication that widgets need; the moc output is included after it because the class
// with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(QtUserDialogsTest)
#include "QtUserDialogsTest.moc"
