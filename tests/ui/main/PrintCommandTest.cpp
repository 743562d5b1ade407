#include "MainWindowHarness.h"

#include <QProcess>
#include <QTemporaryDir>

#include <ctime>

using namespace harness;

namespace {

// 3 March 2003, 14:05 local time.
std::time_t FixedTime()
{
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so 103 and 2 mean March 2003.
    local.tm_year = 103;
    local.tm_mon = 2;
    local.tm_mday = 3;
    local.tm_hour = 14;
    local.tm_min = 5;
    // -1 lets mktime work out daylight saving itself, so the hour stays 14 in the local time zone.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

QString PdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Empty text stands for failure, a missing program as much as a run over 20 seconds, and the
    // caller checks for it.
    if (!text.waitForFinished(20000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class PrintCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { RestorePaletteDefaults(); }

    void printsTheShownKindWithTheClocksDate()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        dlg.SetClock(FixedTime);
        QVERIFY(Show(dlg));
        ClickTab(dlg, kNineCell);
        Colour(dlg, "RED", "19R");
        EditDetails(dlg, [](OrderDetails &d) { d.name = "VELMORA"; });
        const OrderDetails before = dlg.Design().Details();
        dialogs.printers.push_back(true);
        dialogs.printToFile = dir.filePath(QStringLiteral("form.pdf"));

        ClickButton(dlg, 1010);

        QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::Printer), 1);
        QCOMPARE(dialogs.asked.back().text, QStringLiteral("Canopy"));
        const QString text = PdfText(dialogs.printToFile);
        QVERIFY2(!text.isEmpty(), "pdftotext could not read the printed form");
        QVERIFY(text.contains(QStringLiteral("Date: Mon, March 03, 2003, 14:05")));
        QVERIFY(text.contains(QStringLiteral("CANOPY: VELMORA")));
        QVERIFY(text.contains(QStringLiteral("19R: RED")));
        QVERIFY(text.contains(QStringLiteral("9B: WHT")));
        QVERIFY(text.contains(QStringLiteral("принятой изготовителем купола")));
        // Printing changes neither the design nor whether it is saved.
        QVERIFY(!dlg.Design().UnsavedKinds().empty());
        QCOMPARE(dlg.Design().Details().name, before.name);
        QCOMPARE(dlg.Design().Details().comment, before.comment);
    }

    void aCancelledPrintDialogPrintsNothing()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        dialogs.printers.push_back(false);
        dialogs.printToFile = dir.filePath(QStringLiteral("form.pdf"));
        dlg.OnFilePrint();
        QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::Printer), 1);
        QVERIFY(!QFileInfo::exists(dialogs.printToFile));
        QVERIFY(dlg.Design().UnsavedKinds().empty());
    }
};

QTEST_MAIN(PrintCommandTest)
#include "PrintCommandTest.moc"
