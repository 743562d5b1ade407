#include "MainWindowHarness.h"
#include "ProgramRun.h"
#include "app/MainApp.h"
#include "model/RecoveryCopy.h"
#include "model/RecoveryStore.h"
#include "support/DeadPid.h"
#include "support/DesignFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace harness;
using Kind = ScriptedDialogs::Kind;
using Answer = UserDialogs::Answer;
using namespace std::chrono_literals;

namespace {

const QString kOfferCaption = QStringLiteral("Восстановление");
const QString kPrompt = QStringLiteral("Рисунок был изменен! Сохранить?");

// A design of both kinds and every order detail, and the copy a run of `owner` kept of it.
struct LeftDesign {
    RecoveryCopy copy;
    QByteArray seven;
    QByteArray nine;
    OrderDetails details;
    QImage sevenShown;
    QImage nineShown;
};

LeftDesign MakeLeftDesign(const ProcessIdentity &owner)
{
    ScriptedDialogs dialogs;
    CMainDlg dlg(dialogs);
    LeftDesign left;
    if (!Show(dlg))
        return left;
    Colour(dlg, "RED", "1T");
    Colour(dlg, "GOL", " 1R");
    ClickTab(dlg, kNineCell);
    Colour(dlg, "NBL", "5T");
    Colour(dlg, "LEM", "SL");
    EditDetails(dlg, [](OrderDetails &d) {
        d = {"Arcwing \xc0\xff", "170", "Dacron ", "Soft", "two\r\nlines\r\n", 2, 1};
    });
    left.copy = CopyOfDesign(dlg.Design(), owner);
    left.details = dlg.Design().Details();
    left.nine = Encoded(dlg);
    left.nineShown = DrawingArea(dlg);
    ClickTab(dlg, kSevenCell);
    left.seven = Encoded(dlg);
    left.sevenShown = DrawingArea(dlg);
    return left;
}

// The copy without the time it was written, as CopyOfDesign makes it; that time lies within the test's run.
RecoveryCopy Untimed(RecoveryCopy copy)
{
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    if (copy.written < now - 600 || copy.written > now + 1)
        copy.owner.pid = -1;
    copy.written = 0;
    return copy;
}

// Seconds after the epoch of today's 14:05 here.
std::int64_t TodayAt1405()
{
    return QDateTime(QDate::currentDate(), QTime(14, 5)).toSecsSinceEpoch();
}

const QString kUnnamedOffer = QStringLiteral("Восстановить несохранённый рисунок без имени от 14:05?");

} // namespace

// The recovery copy through the program's own run: kept after a change but never on the click, gone
// when nothing is unsaved and at a normal end, and what a run that is gone left is offered at start.
class RecoveryTest : public QObject
{
    Q_OBJECT
public:
    explicit RecoveryTest(CMainApp &app) : app(app) {}

private:
    static constexpr auto kDelay = 100ms;

    bool Run(ScriptedDialogs &dialogs, const std::function<void(CMainDlg &)> &script,
             const QString &file = {})
    {
        return RunProgram(app, dialogs, script, false, file);
    }
    QString Folder() const { return state->filePath(QStringLiteral("tovrila")); }
    // The recovery copies in the folder, and anything else left there.
    QStringList Left() const
    {
        return QDir(Folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
    }
    QString LeaveCopy(const RecoveryCopy &copy, const char *name = "recovery-12-0000abcd")
    {
        const QString path = Folder() + QLatin1Char('/') + QLatin1String(name);
        return QDir().mkpath(Folder()) && WriteAll(path, QByteArray::fromStdString(EncodeRecoveryCopy(copy)))
                   ? path
                   : QString();
    }
    std::optional<RecoveryCopy> OwnCopy() const
    {
        const QStringList left = Left();
        if (left.size() != 1)
            return std::nullopt;
        return DecodeRecoveryCopy(ReadAll(Folder() + QLatin1Char('/') + left[0]).toStdString());
    }

    CMainApp &app;
    std::unique_ptr<QTemporaryDir> state;
    const ProcessIdentity self = ThisProcess();

private slots:
    void init()
    {
        RestorePaletteDefaults();
        state = std::make_unique<QTemporaryDir>();
        QVERIFY(state->isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(state->path()));
        app.SetRecoveryDelay(kDelay);
    }

    void theCopyIsKeptWhileWorkIsUnsavedAndWrittenOffTheClick()
    {
        ScriptedDialogs dialogs;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            Colour(dlg, "RED", "1T");
            // The click only marks the design changed; the copy comes a moment later.
            QVERIFY(Left().isEmpty());
            QTRY_VERIFY(OwnCopy().has_value());
            QCOMPARE(Untimed(*OwnCopy()), CopyOfDesign(dlg.Design(), self));
            QVERIFY(Left()[0].startsWith(QStringLiteral("recovery-%1-").arg(::getpid())));

            ClickTab(dlg, kNineCell);
            Colour(dlg, "GOL", "2T");
            QTRY_COMPARE(OwnCopy()->unsaved, (std::array<bool, 2>{true, true}));
            QCOMPARE(Untimed(*OwnCopy()), CopyOfDesign(dlg.Design(), self));

            // Saved, the nine-cell kind holds no unsaved work; the seven-cell kind still does.
            dialogs.saveFiles.push_back(state->filePath(QStringLiteral("nine.txt")));
            MenuItem(dlg, kCmdSave)->trigger();
            QTRY_COMPARE(OwnCopy()->unsaved, (std::array<bool, 2>{true, false}));
            // Cleared, the seven-cell kind is what a fresh run holds: nothing unsaved is left, nor the copy.
            ClickTab(dlg, kSevenCell);
            ClickButton(dlg, kIdClear);
            QVERIFY(dlg.Design().UnsavedKinds().empty());
            QTRY_VERIFY(Left().isEmpty());

            Colour(dlg, "BLK", "SL");
            QTRY_VERIFY(OwnCopy().has_value());
            dialogs.yesNo.push_back(false);
        }));
        // A normal end leaves no copy.
        QCOMPARE(Left(), QStringList());
        QCOMPARE(dialogs.unscripted, 0);
    }

    void aCopyLeftByARunThatIsGoneIsOffered_data()
    {
        QTest::addColumn<bool>("take");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void aCopyLeftByARunThatIsGoneIsOffered()
    {
        QFETCH(bool, take);
        LeftDesign left = MakeLeftDesign({DeadPid(), self.bootId, 0});
        QVERIFY(!left.seven.isEmpty());
        left.copy.written = TodayAt1405();
        const QString path = LeaveCopy(left.copy);
        QVERIFY(!path.isEmpty());
        ScriptedDialogs dialogs;
        dialogs.yesNoOther.push_back(take ? Answer::Yes : Answer::No);
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            QCOMPARE(dialogs.Count(Kind::YesNoOther), 1);
            QCOMPARE(dialogs.asked[0].text, kUnnamedOffer);
            QCOMPARE(dialogs.asked[0].caption, kOfferCaption);
            // The only copy: nothing else waits, and there is nothing more to remove.
            QCOMPARE(dialogs.asked[0].detail, QString());
            QCOMPARE(dialogs.asked[0].other, QString());
            // Taken or declined, the copy left behind is gone; a taken one is this run's own at once.
            QVERIFY(!QFileInfo::exists(path));
            if (!take) {
                QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila"));
                QVERIFY(dlg.Design().UnsavedKinds().empty());
                QVERIFY(Left().isEmpty());
                return;
            }
            QCOMPARE(Left().size(), 1);
            QCOMPARE(Untimed(*OwnCopy()), CopyOfDesign(dlg.Design(), self));
            // Both kinds and the details come back byte for byte, as unsaved work of no file.
            QCOMPARE(dlg.CurrentKind(), kNineCell);
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila*"));
            QVERIFY(dlg.Design().Details() == left.details);
            QCOMPARE(Encoded(dlg), left.nine);
            // The window shows what the run that is gone showed.
            Settle();
            QCOMPARE(DrawingArea(dlg), left.nineShown);
            ClickTab(dlg, kSevenCell);
            QCOMPARE(Encoded(dlg), left.seven);
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila*"));
            QCOMPARE(DrawingArea(dlg), left.sevenShown);
            QVERIFY(dlg.Design().FilePath(kSevenCell).empty() && dlg.Design().FilePath(kNineCell).empty());
            QVERIFY(!dlg.Design().CanUndo());
            // Leaving asks about both kinds.
            dialogs.yesNo.push_back(false);
            dialogs.yesNo.push_back(false);
        }));
        QCOMPARE(dialogs.Count(Kind::YesNoOther), 1);
        QCOMPARE(dialogs.Count(Kind::YesNo), take ? 2 : 0);
        QVERIFY(dialogs.AllAnswersUsed());
        QCOMPARE(dialogs.unscripted, 0);
        QCOMPARE(Left(), QStringList());
    }

    void theOfferNamesTheDesignAndYesBringsBackItsFiles_data()
    {
        QTest::addColumn<QString>("seven");
        QTest::addColumn<QString>("nine");
        QTest::addColumn<QDateTime>("written");
        QTest::addColumn<QString>("offer");
        const QDateTime today(QDate::currentDate(), QTime(14, 5));
        const QDateTime earlier(QDate(2026, 3, 14), QTime(9, 30));
        QTest::newRow("the shown kind's file")
            << "/designs/seven.txt"
            << "/designs/d1.txt" << today << "Восстановить несохранённый рисунок «d1» от 14:05?";
        QTest::newRow("the other kind's file")
            << "/designs/wing.v2.txt"
            << "" << today << "Восстановить несохранённый рисунок «wing.v2» от 14:05?";
        QTest::newRow("another day") << ""
                                     << "/designs/d1.txt" << earlier
                                     << "Восстановить несохранённый рисунок «d1» от 14.03.2026 09:30?";
        QTest::newRow("no file") << ""
                                 << "" << today << kUnnamedOffer;
    }
    void theOfferNamesTheDesignAndYesBringsBackItsFiles()
    {
        QFETCH(QString, seven);
        QFETCH(QString, nine);
        QFETCH(QDateTime, written);
        QFETCH(QString, offer);
        LeftDesign left = MakeLeftDesign({DeadPid(), self.bootId, 0});
        left.copy.files = {seven.toStdString(), nine.toStdString()};
        left.copy.written = written.toSecsSinceEpoch();
        QVERIFY(!LeaveCopy(left.copy).isEmpty());
        ScriptedDialogs dialogs;
        dialogs.yesNoOther.push_back(Answer::Yes);
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            QCOMPARE(dialogs.Count(Kind::YesNoOther), 1);
            QCOMPARE(dialogs.asked[0].text, offer);
            // The work comes back with its files, still unsaved: the caption names the shown kind's file.
            QCOMPARE(dlg.CurrentKind(), kNineCell);
            QCOMPARE(QString::fromStdString(dlg.Design().FilePath(kSevenCell)), seven);
            QCOMPARE(QString::fromStdString(dlg.Design().FilePath(kNineCell)), nine);
            QCOMPARE(dlg.windowTitle(), nine.isEmpty()
                                            ? QStringLiteral("Tovrila*")
                                            : "Tovrila - " + QFileInfo(nine).completeBaseName() + "*");
            QCOMPARE(dlg.windowFilePath(), nine);
            ClickTab(dlg, kSevenCell);
            QCOMPARE(dlg.windowTitle(), seven.isEmpty()
                                            ? QStringLiteral("Tovrila*")
                                            : "Tovrila - " + QFileInfo(seven).completeBaseName() + "*");
            QCOMPARE(Encoded(dlg), left.seven);
            // This run's own copy keeps the files, for a crash of this run too.
            QCOMPARE(QString::fromStdString(OwnCopy()->files[0]), seven);
            QCOMPARE(QString::fromStdString(OwnCopy()->files[1]), nine);
            dialogs.yesNo = {false, false};
        }));
        QVERIFY(dialogs.AllAnswersUsed());
        QCOMPARE(dialogs.unscripted, 0);
    }

    void manyCopiesMakeOneOfferAboutTheNewest_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes") << Answer::Yes;
        QTest::newRow("No") << Answer::No;
        QTest::newRow("Remove all") << Answer::Other;
    }
    void manyCopiesMakeOneOfferAboutTheNewest()
    {
        QFETCH(Answer, answer);
        constexpr int kCopies = 2000;
        LeftDesign left = MakeLeftDesign({DeadPid(), self.bootId, 0});
        QVERIFY(!left.seven.isEmpty());
        // Each a minute older than the one before, and named for its place: d0 is the newest.
        const std::int64_t newest = TodayAt1405();
        for (int i = kCopies - 1; i >= 0; --i) {
            left.copy.written = newest - 60 * i;
            left.copy.files = {"", QStringLiteral("/designs/d%1.txt").arg(i).toStdString()};
            left.copy.details.name = "D" + std::to_string(i);
            QVERIFY(!LeaveCopy(left.copy, RecoveryFileName(100 + i, 0xabcd).c_str()).isEmpty());
        }
        ScriptedDialogs dialogs;
        dialogs.yesNoOther.push_back(answer);
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            QCOMPARE(dialogs.asked.size(), std::size_t(1));
            QCOMPARE(dialogs.asked[0].kind, Kind::YesNoOther);
            QCOMPARE(dialogs.asked[0].text,
                     QStringLiteral("Восстановить несохранённый рисунок «d0» от 14:05?"));
            QCOMPARE(
                dialogs.asked[0].detail,
                QStringLiteral("Других несохранённых рисунков: 1999. Они останутся до следующего запуска."));
            QCOMPARE(dialogs.asked[0].other, QStringLiteral("Удалить &все"));
            const QStringList left = Left();
            QVERIFY(!left.contains(QString::fromStdString(RecoveryFileName(100, 0xabcd))));
            if (answer == Answer::Other) {
                QCOMPARE(left, QStringList());
                QVERIFY(dlg.Design().UnsavedKinds().empty());
                return;
            }
            // The others stay for the next start; a taken copy is this run's own at once.
            QCOMPARE(left.size(), answer == Answer::Yes ? kCopies : kCopies - 1);
            QCOMPARE(!dlg.Design().UnsavedKinds().empty(), answer == Answer::Yes);
            if (answer == Answer::Yes) {
                QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila - d0*"));
                QCOMPARE(QByteArray::fromStdString(dlg.Design().Details().name), QByteArray("D0"));
                dialogs.yesNo = {false, false};
            }
        }));
        QVERIFY(dialogs.AllAnswersUsed());
        QCOMPARE(dialogs.unscripted, 0);
        if (answer == Answer::Other)
            return;
        // The next start asks about the next newest, and once.
        ScriptedDialogs next;
        next.yesNoOther.push_back(Answer::Other);
        QVERIFY(Run(next, [&](CMainDlg &) {
            QCOMPARE(next.Count(Kind::YesNoOther), 1);
            QCOMPARE(next.asked[0].text, QStringLiteral("Восстановить несохранённый рисунок «d1» от 14:04?"));
            QCOMPARE(
                next.asked[0].detail,
                QStringLiteral("Других несохранённых рисунков: 1998. Они останутся до следующего запуска."));
        }));
        QCOMPARE(Left(), QStringList());
    }

    void aCopyOfARunStillOpenIsLeftAlone()
    {
        QProcess other;
        other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(other.waitForStarted());
        const LeftDesign left = MakeLeftDesign({int(other.processId()), self.bootId, 0});
        const QString path = LeaveCopy(left.copy);
        const QByteArray bytes = ReadAll(path);
        ScriptedDialogs dialogs;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) { QVERIFY(dlg.Design().UnsavedKinds().empty()); }));
        other.kill();
        other.waitForFinished();
        QCOMPARE(dialogs.Count(Kind::YesNo), 0);
        QCOMPARE(ReadAll(path), bytes);
    }

    void aCopyThatCannotBeWrittenChangesNothingTheUserSees()
    {
        // The state folder cannot be made: a file stands where a folder on its way would be.
        QVERIFY(WriteAll(state->filePath(QStringLiteral("tovrila")), "a file"));
        ScriptedDialogs dialogs;
        QStringList captions;
        QVERIFY(Run(dialogs, [&](CMainDlg &dlg) {
            Colour(dlg, "RED", "1T");
            // Long enough for the copy to have been tried several times.
            QTest::qWait(10 * int(kDelay.count()));
            captions << dlg.windowTitle();
            Colour(dlg, "GOL", "2T");
            QTest::qWait(10 * int(kDelay.count()));
            captions << dlg.windowTitle();
            QVERIFY(!dlg.Design().UnsavedKinds().empty());
            dialogs.yesNo.push_back(false);
        }));
        QCOMPARE(captions, (QStringList{"Tovrila*", "Tovrila*"}));
        QCOMPARE(dialogs.Count(Kind::Message), 0);
        QCOMPARE(dialogs.Count(Kind::YesNo), 1);
        QCOMPARE(dialogs.asked[0].text, kPrompt);
        QCOMPARE(ReadAll(state->filePath(QStringLiteral("tovrila"))), QByteArray("a file"));
    }

    void theOfferComesBeforeTheStartFile()
    {
        LeftDesign left = MakeLeftDesign({DeadPid(), self.bootId, 0});
        left.copy.written = TodayAt1405();
        LeaveCopy(left.copy);
        QTemporaryDir dir;
        const QString quill = dir.filePath(QStringLiteral("quill.txt"));
        QVERIFY(WriteAll(quill, kQuillwingFile));
        ScriptedDialogs dialogs;
        // Taken, the work is asked about, each kind, before the start file replaces it; the seven-cell
        // kind stays unsaved and is asked about again at the end.
        dialogs.yesNoOther = {Answer::Yes};
        dialogs.yesNo = {false, false, false};
        QVERIFY(Run(
            dialogs,
            [&](CMainDlg &dlg) {
                QTRY_COMPARE(dlg.windowTitle(), QStringLiteral("Tovrila - quill"));
                // The file brought its order details; the seven-cell colours are the recovered ones.
                QCOMPARE(QByteArray::fromStdString(dlg.Design().Details().name), QByteArray("Quillwing"));
                QCOMPARE(PanelColour(dlg, kSevenCell, "1T"), PictureColour("RED"));
                QCOMPARE(PanelColour(dlg, kSevenCell, " 1R"), PictureColour("GOL"));
                QCOMPARE(dlg.Design().UnsavedKinds(), std::vector<CanopyKind>{kSevenCell});
            },
            quill));
        QCOMPARE(dialogs.Count(Kind::YesNoOther), 1);
        QCOMPARE(dialogs.Count(Kind::YesNo), 3);
        QCOMPARE(dialogs.asked[0].text, kUnnamedOffer);
        for (std::size_t i = 1; i < 4; ++i)
            QCOMPARE(dialogs.asked[i].text, kPrompt);
        QVERIFY(dialogs.AllAnswersUsed());
    }
};

int main(int argc, char **argv)
{
    CMainApp app(argc, argv);
    RecoveryTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "RecoveryTest.moc"
