#include "shell/MakerMail.h"

#include "MainWindowHarness.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>

using namespace harness;

namespace {

// 3 March 2003, 14:05:00 local time: a whole minute, as --date gives one.
std::time_t FixedTime()
{
    std::tm local{};
    local.tm_year = 103;
    local.tm_mon = 2;
    local.tm_mday = 3;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// A session bus of the test's own, with no service to start on demand, so no real portal answers.
class PrivateBus
{
public:
    explicit PrivateBus(const QString &folder)
    {
        const QString config = QDir(folder).filePath(QStringLiteral("bus.conf"));
        WriteAll(config,
                 QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                                "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                                "<busconfig><type>session</type><listen>unix:tmpdir=%1</listen>"
                                "<auth>EXTERNAL</auth><policy context=\"default\">"
                                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow "
                                "eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                     .arg(folder)
                     .toUtf8());
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                      QStringLiteral("--print-address")});
        if (!daemon.waitForStarted(10000))
            return;
        for (int i = 0; i < 100 && !daemon.canReadLine(); ++i)
            daemon.waitForReadyRead(100);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        if (!name.isEmpty())
            QDBusConnection::disconnectFromBus(name);
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    QDBusConnection Connect(const QString &as)
    {
        name = as;
        return QDBusConnection::connectToBus(address, as);
    }

    QProcess daemon;
    QString address;
    QString name;
};

// Waits, at most ten seconds, until the file is there.
bool WaitForFile(const QString &path)
{
    for (int i = 0; i < 200 && !QFileInfo::exists(path); ++i)
        QTest::qWait(50);
    return QFileInfo::exists(path);
}

const QByteArray kDesign =
    "9-cell canopy\r\nName: VELMORA\r\nSize: 190\r\nLinks: \r\nLines: \r\nComment: 0\r\n"
    "\r\n  Top:\r\n1T: RED\r\n2T: BLK\r\n5T: YEL\r\n\r\n  Slider:\r\nSL: NBL\r\n";

} // namespace

class MakerMailTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QByteArray path;

    // The form the command line writes of the file, with its picture page, dated the clock's minute.
    QByteArray FreshForm(const QString &design)
    {
        const QString pdf = dir.filePath(QStringLiteral("fresh.pdf"));
        QFile::remove(pdf);
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("PATH"), QString::fromLocal8Bit(path));
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(TOVRILA_BINARY),
                  {QStringLiteral("--print-pdf"), pdf, QStringLiteral("--with-picture"),
                   QStringLiteral("--date"), QStringLiteral("2003-03-03 14:05"), design});
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
            return {};
        return ReadAll(pdf);
    }

    // A window showing the design opened from its file, which it saved.
    QString OpenSaved(CMainDlg &dlg, const QString &name, const QByteArray &bytes = kDesign)
    {
        const QString file = dir.filePath(name);
        WriteAll(file, bytes);
        dlg.SetClock(FixedTime);
        if (!Show(dlg) || !dlg.OpenDesign(file).isEmpty())
            return {};
        return file;
    }

    // A PATH of one folder with the given programs only.
    void UsePrograms(const QString &folder) { qputenv("PATH", QFile::encodeName(folder)); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        path = qgetenv("PATH");
    }
    void init() { RestorePaletteDefaults(); }
    void cleanup() { qputenv("PATH", path); }

    void theSubjectNamesTheModelAndSize_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<QString>("subject");
        QTest::newRow("both") << QByteArray("VELMORA") << QByteArray("190")
                              << QStringLiteral("Заказ купола: VELMORA 190");
        QTest::newRow("Windows-1251") << QByteArray("\xc2\xe5\xf2\xe5\xf0") << QByteArray("150")
                                      << QStringLiteral("Заказ купола: Ветер 150");
        QTest::newRow("no size") << QByteArray("VELMORA") << QByteArray()
                                 << QStringLiteral("Заказ купола: VELMORA");
        QTest::newRow("quotes and a shell's words stay text")
            << QByteArray("'; rm -rf ~ #") << QByteArray("$(id)")
            << QStringLiteral("Заказ купола: '; rm -rf ~ # $(id)");
    }
    void theSubjectNamesTheModelAndSize()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, size);
        QFETCH(QString, subject);
        OrderDetails details;
        details.name = name.toStdString();
        details.size = size.toStdString();
        QCOMPARE(MakerMailSubject(details), subject);
    }

    void attachmentsAreNamedSafely_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << QStringLiteral("/d/wing design.txt") << QStringLiteral("wing design");
        QTest::newRow("Cyrillic") << QStringLiteral("/d/купол.txt") << QStringLiteral("купол");
        QTest::newRow("quotes, commas and a dollar")
            << QStringLiteral("/d/it's,$x.txt") << QStringLiteral("it_s__x");
        QTest::newRow("a leading dot") << QStringLiteral("/d/..hidden.txt") << QStringLiteral("hidden");
        QTest::newRow("nothing left") << QStringLiteral("/d/.txt") << QStringLiteral("Canopy");
    }
    void attachmentsAreNamedSafely()
    {
        QFETCH(QString, design);
        QFETCH(QString, base);
        QCOMPARE(AttachmentBaseName(design), base);
    }

    // The portal answers: it is handed the form and the design as open files, which hold the saved design
    // and the form the command line writes of it.
    void thePortalGetsBothFiles()
    {
        QTemporaryDir busFolder, out, programs;
        PrivateBus bus(busFolder.path());
        QVERIFY2(!bus.address.isEmpty(), "no private session bus");
        QProcess portal;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        portal.setProcessEnvironment(env);
        portal.setProcessChannelMode(QProcess::ForwardedChannels);
        // The system's own interpreter, which has the GObject bindings.
        portal.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(FAKE_PORTAL), out.path()});
        QVERIFY(WaitForFile(out.filePath(QStringLiteral("ready.txt"))));

        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        const QString design = OpenSaved(dlg, QStringLiteral("wing design.txt"));
        QVERIFY(!design.isEmpty());
        dlg.SetMailBus(bus.Connect(QStringLiteral("mail-test-portal")));
        UsePrograms(programs.path());
        dlg.OnSendToMaker();

        QVERIFY(WaitForFile(out.filePath(QStringLiteral("done.txt"))));
        QCOMPARE(ReadAll(out.filePath(QStringLiteral("done.txt"))), QByteArray("2"));
        QCOMPARE(QString::fromUtf8(ReadAll(out.filePath(QStringLiteral("subject.txt")))),
                 QStringLiteral("Заказ купола: VELMORA 190"));
        QCOMPARE(ReadAll(out.filePath(QStringLiteral("attachment-1"))), kDesign);
        const QByteArray form = ReadAll(out.filePath(QStringLiteral("attachment-0")));
        QVERIFY(form.startsWith("%PDF-"));
        QCOMPARE(form, FreshForm(design));
        QVERIFY(dialogs.asked.empty());
        portal.kill();
        portal.waitForFinished(5000);
    }

    // No portal on the bus: xdg-email is started with the subject and both files as arguments of their
    // own, however the model and size read.
    void xdgEmailGetsBothFiles()
    {
        QTemporaryDir busFolder, out, programs;
        PrivateBus bus(busFolder.path());
        QVERIFY2(!bus.address.isEmpty(), "no private session bus");
        const QString script = programs.filePath(QStringLiteral("xdg-email"));
        QVERIFY(WriteAll(
            script, QStringLiteral("#!/bin/sh\n"
                                   "out='%1'\n"
                                   "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$out/arguments\"\n"
                                   "n=0\n"
                                   "while [ $# -gt 0 ]; do\n"
                                   "  if [ \"$1\" = --attach ]; then cp \"$2\" \"$out/attachment-$n\"; "
                                   "n=$((n+1)); shift; fi\n"
                                   "  shift\n"
                                   "done\n")
                        .arg(out.path())
                        .toUtf8()));
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QByteArray bytes = kDesign;
        bytes.replace("Name: VELMORA", "Name: it's $(id)");
        const QString design = OpenSaved(dlg, QStringLiteral("quill.txt"), bytes);
        QVERIFY(!design.isEmpty());
        dlg.SetMailBus(bus.Connect(QStringLiteral("mail-test-xdg")));
        // /bin for cp and the shell the fake runs in.
        UsePrograms(programs.path() + QStringLiteral(":/bin:/usr/bin"));
        dlg.OnSendToMaker();

        const QStringList arguments =
            QString::fromUtf8(ReadAll(out.filePath(QStringLiteral("arguments")))).split(QLatin1Char('\n'));
        QCOMPARE(arguments.size(), 7);
        QCOMPARE(arguments[0], QStringLiteral("--subject"));
        QCOMPARE(arguments[1], QStringLiteral("Заказ купола: it's $(id) 190"));
        QCOMPARE(arguments[2], QStringLiteral("--attach"));
        QCOMPARE(QFileInfo(arguments[3]).fileName(), QStringLiteral("quill.pdf"));
        QCOMPARE(arguments[4], QStringLiteral("--attach"));
        QCOMPARE(QFileInfo(arguments[5]).fileName(), QStringLiteral("quill.txt"));
        // The files lie in a folder of the user's alone.
        QCOMPARE(QFileInfo(QFileInfo(arguments[3]).path()).permissions() & 0x0077,
                 QFileDevice::Permissions());
        QCOMPARE(ReadAll(out.filePath(QStringLiteral("attachment-1"))), bytes);
        qputenv("PATH", path);
        QCOMPARE(ReadAll(out.filePath(QStringLiteral("attachment-0"))), FreshForm(design));
        QVERIFY(dialogs.asked.empty());
    }

    // Neither: the user is told and may take both files into a folder of his choice.
    void withoutAMailProgramTheFilesGoToAFolder_data()
    {
        QTest::addColumn<bool>("take");
        QTest::newRow("taken") << true;
        QTest::newRow("declined") << false;
    }
    void withoutAMailProgramTheFilesGoToAFolder()
    {
        QFETCH(bool, take);
        QTemporaryDir busFolder, programs, chosen;
        PrivateBus bus(busFolder.path());
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        const QString design = OpenSaved(dlg, QStringLiteral("arc wing.txt"));
        QVERIFY(!design.isEmpty());
        dlg.SetMailBus(bus.Connect(QStringLiteral("mail-test-none")));
        UsePrograms(programs.path());
        dialogs.yesNo.push_back(take);
        if (take)
            dialogs.folders.push_back(chosen.path());
        dlg.OnSendToMaker();
        qputenv("PATH", path);

        QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::YesNo), 1);
        QVERIFY(dialogs.asked.front().text.startsWith(QStringLiteral("Почтовая программа не найдена.")));
        QCOMPARE(dialogs.asked.front().caption, QStringLiteral("Отправить изготовителю"));
        QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::Folder), take ? 1 : 0);
        QVERIFY(dialogs.AllAnswersUsed());
        if (!take) {
            QVERIFY(QDir(chosen.path()).isEmpty());
            return;
        }
        QCOMPARE(QDir(chosen.path()).entryList(QDir::Files), (QStringList{"arc wing.pdf", "arc wing.txt"}));
        QCOMPARE(ReadAll(QDir(chosen.path()).filePath(QStringLiteral("arc wing.txt"))), kDesign);
        QCOMPARE(ReadAll(QDir(chosen.path()).filePath(QStringLiteral("arc wing.pdf"))), FreshForm(design));
    }

    // Unsaved work is asked about as before Open: kept unsaved, the mail carries the file as it was
    // saved; saved, the file as it is now; a design never saved is not sent.
    void theMailCarriesWhatIsSaved_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("not saved") << false;
        QTest::newRow("saved") << true;
    }
    void theMailCarriesWhatIsSaved()
    {
        QFETCH(bool, save);
        QTemporaryDir busFolder, programs, chosen;
        PrivateBus bus(busFolder.path());
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        const QString design = OpenSaved(dlg, QStringLiteral("edited.txt"));
        QVERIFY(!design.isEmpty());
        Colour(dlg, "ORN", "9T");
        const QByteArray edited = Encoded(dlg);
        dlg.SetMailBus(bus.Connect(QStringLiteral("mail-test-unsaved")));
        UsePrograms(programs.path());
        dialogs.yesNo = {save, true};
        if (save)
            dialogs.saveFiles.push_back(design);
        dialogs.folders.push_back(chosen.path());
        dlg.OnSendToMaker();
        qputenv("PATH", path);

        QCOMPARE(dialogs.asked.front().text, QStringLiteral("Рисунок был изменен! Сохранить?"));
        QVERIFY(dialogs.AllAnswersUsed());
        QCOMPARE(ReadAll(QDir(chosen.path()).filePath(QStringLiteral("edited.txt"))),
                 save ? edited : kDesign);
    }

    void aDesignNeverSavedIsNotSent()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        Colour(dlg, "RED", "1T");
        dialogs.yesNo.push_back(false);
        dlg.OnSendToMaker();
        QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::YesNo), 1);
        QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::Message), 1);
        QCOMPARE(dialogs.asked.back().text, QStringLiteral("Рисунок не сохранён."));
        QCOMPARE(dialogs.unscripted, 0);
    }

    void theItemFollowsThePreview()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        dlg.AddProgramFileItems();
        QAction *item = MenuItem(dlg, 32820);
        QVERIFY(item);
        QCOMPARE(VisibleText(item), QStringLiteral("Отправить изготовителю..."));
        const QList<QAction *> items = dlg.Menu()->actions().constFirst()->menu()->actions();
        QCOMPARE(items[items.indexOf(item) - 1]->data().toInt(), 32801);
    }
};

QTEST_MAIN(MakerMailTest)
#include "MakerMailTest.moc"
