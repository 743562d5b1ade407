#include "MainWindowHarness.h"
#include "ProgramRun.h"
#include "app/MainApp.h"
#include "support/DesignFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace harness;
using Kind = ScriptedDialogs::Kind;

namespace {

const QString kPrompt = QStringLiteral("Рисунок был изменен! Сохранить?");

// Null when the item is missing or has no submenu; both callers below check for that.
QMenu *RecentMenu(CMainDlg &dlg)
{
    QAction *item = MenuItem(dlg, kCmdRecentFiles);
    return item ? item->menu() : nullptr;
}

QAction *ClearItem(CMainDlg &dlg)
{
    QMenu *menu = RecentMenu(dlg);
    return menu ? menu->findChild<QAction *>(QStringLiteral("clearRecentFiles")) : nullptr;
}

// The submenu's items as "text -> path", or "text (disabled)", up to the separator before «Очистить
// список».
QStringList RecentItems(CMainDlg &dlg)
{
    QStringList items;
    if (QMenu *menu = RecentMenu(dlg))
        for (const QAction *a : menu->actions()) {
            if (a->isSeparator())
                break;
            items << (a->isEnabled() ? a->text() + QStringLiteral(" -> ") + a->data().toString()
                                     : a->text() + QStringLiteral(" (disabled)"));
        }
    return items;
}

// Looks an item up by the full path in its data, because its text holds only a position number and
// the bare file name. Null when the path is not listed.
QAction *RecentItem(CMainDlg &dlg, const QString &path)
{
    if (QMenu *menu = RecentMenu(dlg))
        for (QAction *a : menu->actions())
            if (a->data().toString() == path)
                return a;
    return nullptr;
}

// Fails a run that waits on a FIFO: after a bounded wait it opens each FIFO for writing and closes it
// again, so whatever waits there goes on, and says so.
class FifoWatch
{
public:
    explicit FifoWatch(QStringList fifos) : fifos(std::move(fifos))
    {
        thread = std::thread([this] {
            std::unique_lock guard(lock);
            if (wake.wait_for(guard, std::chrono::seconds(5), [this] { return ended; }))
                return;
            timedOut = true;
            for (const QString &fifo : this->fifos)
                if (const int fd = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                    close(fd);
        });
    }
    // Whether the run had to be let go.
    bool End()
    {
        {
            const std::lock_guard guard(lock);
            ended = true;
        }
        wake.notify_one();
        thread.join();
        return timedOut;
    }

private:
    QStringList fifos;
    std::mutex lock;
    std::condition_variable wake;
    bool ended = false;
    bool timedOut = false;
    std::thread thread;
};

} // namespace

// «Файл → Последние файлы» through the program's own run, with its dialogs scripted: the designs last
// saved or opened, kept for the next run, each opening as Open does.
class RecentDesignsTest : public QObject
{
    Q_OBJECT
public:
    explicit RecentDesignsTest(CMainApp &app) : app(app) {}

private:
    // Runs the program with `script` once its window is up; the run ends by a close request, whose save
    // prompts the dialogs answer. False when the window never showed.
    bool Run(ScriptedDialogs &dialogs, const std::function<void(CMainDlg &)> &script)
    {
        return RunProgram(app, dialogs, script, false);
    }
    // Where QSettings keeps the native user settings of organisation and application "tovrila" on
    // Unix, once init has set the user path to the config folder.
    QString SettingsFile() const { return config->filePath(QStringLiteral("tovrila/tovrila.conf")); }
    // The recent designs a settings file of an earlier run holds.
    void StoreRecent(const QStringList &files)
    {
        // The names and the key must match what the program reads, or the stored list would go
        // unseen and the menu would start empty.
        QSettings settings(QStringLiteral("tovrila"), QStringLiteral("tovrila"));
        settings.setValue(QStringLiteral("recent/files"), files);
        // Puts the list on disk before the run that follows reads it.
        settings.sync();
    }

    CMainApp &app;
    // Held by pointer so that init can replace them; replacing one deletes the previous test's
    // folder with its contents.
    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<QTemporaryDir> data;
    std::unique_ptr<QTemporaryDir> files;

private slots:
    void init()
    {
        RestorePaletteDefaults();
        // Each test has settings, a desktop list and designs of its own.
        config = std::make_unique<QTemporaryDir>();
        data = std::make_unique<QTemporaryDir>();
        files = std::make_unique<QTemporaryDir>();
        // A failed check in init makes Qt Test skip the test function, so no test goes on without
        // its folders.
        QVERIFY(config->isValid() && data->isValid() && files->isValid());
        // Affects only QSettings objects created later, so it has to come before StoreRecent and
        // Run.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config->path());
        // The desktop's list of recently used files, recently-used.xbel, is looked for under this
        // folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data->path()));
    }

    void theListIsNewestFirstKeepsTenAndOutlivesTheRun()
    {
        ScriptedDialogs dialogs;
        QStringList saved;
        QStringList first, afterOpen;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            // Read before anything is saved: with new settings the submenu holds just its disabled
            // placeholder.
            first = RecentItems(dlg);
            Colour(dlg, "RED", "1T");
            for (int i = 0; i < 12; ++i) {
                saved << files->filePath(QStringLiteral("d%1.txt").arg(i));
                // The answer is queued before the trigger, because the Save dialog takes it while
                // the command runs.
                dialogs.saveFiles.push_back(saved.back());
                MenuItem(dlg, kCmdSave)->trigger();
            }
            // Saved again, a design moves to the top instead of standing twice.
            dialogs.saveFiles.push_back(saved[5]);
            MenuItem(dlg, kCmdSave)->trigger();
            dialogs.openFiles.push_back(saved[7]);
            MenuItem(dlg, kCmdOpen)->trigger();
            Settle();
            afterOpen = RecentItems(dlg);
        }));
        QCOMPARE(first, QStringList{QStringLiteral("Нет файлов (disabled)")});
        // Twelve saves leave 11 down to 2, as d0 and d1 fall off the end of ten. Saving d5 again
        // gives 5, 11, 10, 9, 8, 7, 6, 4, 3, 2, and opening d7 moves it in front of d5.
        const QList<int> order{7, 5, 11, 10, 9, 8, 6, 4, 3, 2};
        QStringList expected;
        // The first nine items take their digit as the mnemonic, so i = 0 gives "&1 d7.txt -> "
        // and the path. The tenth is "1&0 ", which makes 0 its key.
        for (qsizetype i = 0; i < order.size(); ++i)
            expected << (i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("1&0 ")) +
                            QStringLiteral("d%1.txt -> ").arg(order[i]) + saved[order[i]];
        QCOMPARE(afterOpen, expected);
        // Also shows that Open asked nothing: the design had just been saved, and a save prompt
        // would have found no answer queued.
        QCOMPARE(dialogs.unscripted, 0);

        // A second run over the same settings folder, with dialogs of its own so that no answer or
        // count carries over.
        ScriptedDialogs next;
        QStringList again;
        QVERIFY(Run(next, [&](CMainDlg &dlg) { again = RecentItems(dlg); }));
        QCOMPARE(again, expected);
    }

    void anItemOpensItsDesignAsOpenDoes_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("save"); // the Save dialog's answer; "" when cancelled
        QTest::addColumn<bool>("opened");
        QTest::newRow("unchanged") << false << QList<bool>{} << QString() << true;
        QTest::newRow("changed, No") << true << QList<bool>{false} << QString() << true;
        QTest::newRow("changed, Yes, saved")
            << true << QList<bool>{true} << QStringLiteral("before.txt") << true;
        QTest::newRow("changed, Yes, save cancelled") << true << QList<bool>{true} << QString() << false;
    }
    void anItemOpensItsDesignAsOpenDoes()
    {
        QFETCH(bool, changed);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, save);
        QFETCH(bool, opened);
        const QString quill = files->filePath(QStringLiteral("quill.txt"));
        QVERIFY(WriteAll(quill, kQuillwingFile));
        StoreRecent({quill});
        ScriptedDialogs dialogs;
        QString caption;
        QByteArray before;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            if (changed)
                Colour(dlg, "NBL", "2T");
            before = Encoded(dlg);
            for (const bool answer : answers)
                dialogs.yesNo.push_back(answer);
            if (!answers.isEmpty() && answers.first())
                dialogs.saveFiles.push_back(save.isEmpty() ? QString() : files->filePath(save));
            QAction *item = RecentItem(dlg, quill);
            QVERIFY(item);
            item->trigger();
            Settle();
            caption = dlg.windowTitle();
            if (!opened)
                QCOMPARE(Encoded(dlg), before);
            // What is left unsaved is let go at the end.
            for (std::size_t i = 0; i < dlg.Design().UnsavedKinds().size(); ++i)
                dialogs.yesNo.push_back(false);
        }));
        QCOMPARE(dialogs.unscripted, 0);
        QCOMPARE(dialogs.Count(Kind::OpenFile), 0);
        QVERIFY(dialogs.Count(Kind::YesNo) >= int(answers.size()));
        if (!answers.isEmpty())
            QCOMPARE(dialogs.asked[0].text, kPrompt);
        QCOMPARE(caption, opened ? QStringLiteral("Tovrila - quill") : QStringLiteral("Tovrila*"));
        if (!save.isEmpty())
            QCOMPARE(ReadAll(files->filePath(save)), before);
    }

    void aDesignThatIsGoneIsSaidSoAndDropped()
    {
        const QString gone = files->filePath(QStringLiteral("gone.txt"));
        const QString kept = files->filePath(QStringLiteral("kept.txt"));
        QVERIFY(WriteAll(kept, kQuillwingFile));
        StoreRecent({gone, kept});
        ScriptedDialogs dialogs;
        QStringList before, after;
        QByteArray design;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            Colour(dlg, "NBL", "2T");
            design = Encoded(dlg);
            before = RecentItems(dlg);
            RecentItem(dlg, gone)->trigger();
            Settle();
            after = RecentItems(dlg);
            QCOMPARE(Encoded(dlg), design);
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila*"));
            dialogs.yesNo.push_back(false);
        }));
        QCOMPARE(before, (QStringList{"&1 gone.txt -> " + gone, "&2 kept.txt -> " + kept}));
        // Nothing is asked about the work it would not replace; the box says the file is gone.
        QCOMPARE(int(dialogs.asked[0].kind), int(Kind::Message));
        QCOMPARE(dialogs.asked[0].text, QStringLiteral("Ошибка"));
        QCOMPARE(dialogs.asked[0].caption, QStringLiteral("Не удается открыть файл!"));
        QCOMPARE(dialogs.asked[0].detail,
                 QStringLiteral("gone.txt: Файла больше нет, он убран из списка последних файлов."));
        QCOMPARE(after, QStringList{"&1 kept.txt -> " + kept});
        QCOMPARE(QSettings(QStringLiteral("tovrila"), QStringLiteral("tovrila"))
                     .value("recent/files")
                     .toStringList(),
                 QStringList{kept});
        QCOMPARE(dialogs.unscripted, 0);
    }

    // The submenu ends with a separator and «Очистить список», there whether or not the list is empty.
    void clearListEmptiesItForThisRunAndTheNext()
    {
        const QString quill = files->filePath(QStringLiteral("quill.txt"));
        const QString kept = files->filePath(QStringLiteral("kept.txt"));
        QVERIFY(WriteAll(quill, kQuillwingFile));
        QVERIFY(WriteAll(kept, kQuillwingFile));
        StoreRecent({quill, kept});
        ScriptedDialogs dialogs;
        QStringList before, after, afterOpen;
        bool enabledBefore = false, enabledAfter = true, lastBefore = false, lastAfter = false;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            before = RecentItems(dlg);
            QAction *clear = ClearItem(dlg);
            QVERIFY(clear);
            enabledBefore = clear->isEnabled();
            const QList<QAction *> items = RecentMenu(dlg)->actions();
            lastBefore = items.constLast() == clear && items[items.size() - 2]->isSeparator();
            QCOMPARE(clear->text(), QStringLiteral("&Очистить список"));
            clear->trigger();
            Settle();
            after = RecentItems(dlg);
            QVERIFY(ClearItem(dlg));
            enabledAfter = ClearItem(dlg)->isEnabled();
            lastAfter = RecentMenu(dlg)->actions().constLast() == ClearItem(dlg);
            // The list fills again as designs are opened.
            dialogs.openFiles.push_back(kept);
            MenuItem(dlg, kCmdOpen)->trigger();
            Settle();
            afterOpen = RecentItems(dlg);
        }));
        QCOMPARE(before, (QStringList{"&1 quill.txt -> " + quill, "&2 kept.txt -> " + kept}));
        QVERIFY(enabledBefore);
        QVERIFY(lastBefore);
        QCOMPARE(after, QStringList{QStringLiteral("Нет файлов (disabled)")});
        QVERIFY(!enabledAfter);
        QVERIFY(lastAfter);
        QCOMPARE(afterOpen, QStringList{"&1 kept.txt -> " + kept});
        QCOMPARE(dialogs.unscripted, 0);

        // A list cleared is empty in the next run too.
        StoreRecent({quill, kept});
        ScriptedDialogs clearing, next;
        QStringList again;
        QVERIFY(Run(clearing, [&](CMainDlg &dlg) {
            ClearItem(dlg)->trigger();
            Settle();
        }));
        QVERIFY(Run(next, [&](CMainDlg &dlg) { again = RecentItems(dlg); }));
        QCOMPARE(again, QStringList{QStringLiteral("Нет файлов (disabled)")});
    }

    void aBrokenSettingsFileIsIgnoredAndKept()
    {
        // The config folder starts empty, so the settings file's own folder has to be made first.
        QVERIFY(QDir().mkpath(QFileInfo(SettingsFile()).absolutePath()));
        // The section header has no closing bracket and the last line is no key and value. The
        // path inside would appear in the menu if the file were read leniently.
        const QByteArray broken =
            "[recent\nfiles=" + files->filePath(QStringLiteral("old.txt")).toUtf8() + "\n\x01\xff\n";
        QVERIFY(WriteAll(SettingsFile(), broken));
        const QString wing = files->filePath(QStringLiteral("wing.txt"));
        ScriptedDialogs dialogs;
        QStringList first, afterSave;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            first = RecentItems(dlg);
            Colour(dlg, "RED", "1T");
            dialogs.saveFiles.push_back(wing);
            MenuItem(dlg, kCmdSave)->trigger();
            Settle();
            afterSave = RecentItems(dlg);
        }));
        QCOMPARE(first, QStringList{QStringLiteral("Нет файлов (disabled)")});
        // The list still works for the run; the file is not written over.
        QCOMPARE(afterSave, QStringList{"&1 wing.txt -> " + wing});
        // Compared byte for byte, after a save that would normally have stored the list.
        QCOMPARE(ReadAll(SettingsFile()), broken);
        QVERIFY(QFileInfo(wing).isFile());
    }

    // FIFOs no program writes to as the settings file and the desktop's list: the program starts, saves
    // and opens as without them, silently, with no recent designs, and leaves both as they were.
    void fifosAsTheDesktopFilesAreLeftAlone()
    {
        const QString list = data->filePath(QStringLiteral("recently-used.xbel"));
        QVERIFY(QDir().mkpath(QFileInfo(SettingsFile()).absolutePath()));
        for (const QString &fifo : {SettingsFile(), list})
            QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString wing = files->filePath(QStringLiteral("wing.txt"));
        FifoWatch watch({SettingsFile(), list});
        ScriptedDialogs dialogs;
        QStringList first, afterOpen;
        const bool ran = Run(dialogs, [&](CMainDlg &dlg) {
            first = RecentItems(dlg);
            Colour(dlg, "RED", "1T");
            dialogs.saveFiles.push_back(wing);
            MenuItem(dlg, kCmdSave)->trigger();
            dialogs.openFiles.push_back(wing);
            MenuItem(dlg, kCmdOpen)->trigger();
            Settle();
            afterOpen = RecentItems(dlg);
        });
        QVERIFY2(!watch.End(), "the run waited on a FIFO");
        QVERIFY(ran);
        QCOMPARE(first, QStringList{QStringLiteral("Нет файлов (disabled)")});
        QCOMPARE(afterOpen, QStringList{"&1 wing.txt -> " + wing});
        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QCOMPARE(dialogs.unscripted, 0);
        for (const QString &fifo : {SettingsFile(), list}) {
            struct stat seen {
            };
            QVERIFY(lstat(QFile::encodeName(fifo).constData(), &seen) == 0 && S_ISFIFO(seen.st_mode));
        }
        QCOMPARE(QDir(data->path())
                     .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("recently-used.xbel")});
    }

    void savedAndOpenedDesignsReachTheDesktopList()
    {
        const QString list = data->filePath(QStringLiteral("recently-used.xbel"));
        const QByteArray other =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xbel version=\"1.0\" "
            "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
            "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">"
            "<bookmark href=\"file:///home/user/notes.txt\" added=\"2026-01-02T10:00:00Z\" "
            "modified=\"2026-01-02T10:00:00Z\" visited=\"2026-01-02T10:00:00Z\"><info>"
            "<metadata owner=\"http://freedesktop.org\"><bookmark:applications>"
            "<bookmark:application name=\"Notes\" exec=\"&apos;notes %u&apos;\" "
            "modified=\"2026-01-02T10:00:00Z\" count=\"1\"/></bookmark:applications></metadata></info>"
            "</bookmark></xbel>\n";
        QVERIFY(WriteAll(list, other));
        const QString wing = files->filePath(QStringLiteral("крыло 7.txt"));
        const QString quill = files->filePath(QStringLiteral("quill.txt"));
        QVERIFY(WriteAll(quill, kQuillwingFile));
        ScriptedDialogs dialogs;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            Colour(dlg, "RED", "1T");
            dialogs.saveFiles.push_back(wing);
            MenuItem(dlg, kCmdSave)->trigger();
            dialogs.openFiles.push_back(quill);
            MenuItem(dlg, kCmdOpen)->trigger();
            // Written while the window runs, from the list's own thread.
            QTRY_VERIFY(
                ReadAll(list).contains(QUrl::fromLocalFile(quill).toString(QUrl::FullyEncoded).toUtf8()));
        }));
        const QByteArray after = ReadAll(list);
        for (const QString &path : {wing, quill})
            QVERIFY2(after.contains("href=\"" +
                                    QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8() + "\""),
                     after.constData());
        QVERIFY(after.contains("href=\"file:///home/user/notes.txt\" added=\"2026-01-02T10:00:00Z\""));
        QCOMPARE(after.count("name=\"Tovrila\""), 2);
    }
};

// Written out instead of using QTEST_MAIN, because the tests need the program's own application
// class.
int main(int argc, char **argv)
{
    // Declared before the test object, which keeps a reference to it, and so destroyed after it.
    CMainApp app(argc, argv);
    RecentDesignsTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "RecentDesignsTest.moc"
