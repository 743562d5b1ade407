#include "app/FormPrinter.h"
#include "app/QtUserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

template <typename T> T *Shown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// Runs the real print dialog over owner and hands it, once shown, to `answer`, which presses one of its
// keys. A message the dialog shows instead of closing is put in `refusal`, and the dialog is cancelled.
// The dialog's answer; none when no dialog came up.
std::optional<bool> ChooseAndAnswer(QtUserDialogs &dialogs, QWidget *owner, QPrinter &printer,
                                    const std::function<void(QPrintDialog &)> &answer, QString &refusal)
{
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *dialog = Shown<QPrintDialog>(); dialog && !answered) {
            answered = true;
            answer(*dialog);
        }
    });
    // A message box runs its own loop inside the key press, where the first timer cannot fire again.
    QTimer refusals;
    QObject::connect(&refusals, &QTimer::timeout, [&] {
        if (auto *box = Shown<QMessageBox>()) {
            refusal = box->text();
            box->accept();
            if (auto *dialog = Shown<QPrintDialog>())
                dialog->reject();
        }
    });
    poll.start(20);
    refusals.start(20);
    const bool accepted = dialogs.ChoosePrinter(owner, printer);
    return answered ? std::optional<bool>(accepted) : std::nullopt;
}

std::optional<bool> ChooseAndAnswer(QWidget *owner, QPrinter &printer,
                                    const std::function<void(QPrintDialog &)> &answer, QString &refusal)
{
    QtUserDialogs dialogs;
    return ChooseAndAnswer(dialogs, owner, printer, answer, refusal);
}

QString OutputBox(QPrintDialog &dialog)
{
    auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    return box ? box->text() : QStringLiteral("<no output box>");
}

} // namespace

// The print dialog on a platform where Qt proposes no file of its own (as on Wayland; here offscreen):
// the output box holds the form's file, and Print writes the form there.
class PrintDialogTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir home;
    // The run's settings, new for every run of the test.
    QTemporaryDir config;

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        QCOMPARE(QDir::homePath(), home.path());
        QVERIFY(config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    }

    // The settings of this run are new: the box is on until the user turns it off.
    void thePicturePageIsOnAtFirst()
    {
        QtUserDialogs dialogs;
        QVERIFY(dialogs.PicturePage());
    }

    // The box «Рисунок купола на второй странице» on the row of the dialog's buttons, as it was last
    // left; what the user leaves it at is kept when the dialog is confirmed, for this run and the next.
    void theBoxForThePicturePageIsKept_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("after");
        QTest::newRow("turned off and printed") << true << true << true << false;
        QTest::newRow("left off and printed") << false << false << true << false;
        QTest::newRow("turned on and printed") << false << true << true << true;
        QTest::newRow("turned off and cancelled") << true << true << false << true;
        QTest::newRow("turned on and cancelled") << false << true << false << false;
    }

    void theBoxForThePicturePageIsKept()
    {
        QFETCH(bool, before);
        QFETCH(bool, click);
        QFETCH(bool, confirm);
        QFETCH(bool, after);
        QWidget window;
        QPrinter printer(QPrinter::HighResolution);
        PrepareFormPrinter(printer);
        QString refusal;
        QtUserDialogs dialogs;
        // The state the row begins in, as a user left it in an earlier print.
        const auto leave = [](bool on) {
            return [on](QPrintDialog &dialog) {
                if (auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("picturePage")))
                    box->setChecked(on);
                QTest::keyClick(&dialog, Qt::Key_Return);
            };
        };
        QCOMPARE(ChooseAndAnswer(dialogs, &window, printer, leave(before), refusal),
                 std::optional<bool>(true));
        QCOMPARE(dialogs.PicturePage(), before);

        bool shown = false, shownChecked = !before, onTheButtonRow = false;
        QString text;
        const std::optional<bool> accepted = ChooseAndAnswer(
            dialogs, &window, printer,
            [&](QPrintDialog &dialog) {
                auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("picturePage"));
                auto *buttons = dialog.findChild<QDialogButtonBox *>();
                if (box && buttons) {
                    shown = box->isVisible();
                    shownChecked = box->isChecked();
                    text = box->text();
                    const QRect row(buttons->mapTo(&dialog, QPoint(0, 0)), buttons->size());
                    const int middle = box->mapTo(&dialog, box->rect().center()).y();
                    onTheButtonRow =
                        middle >= row.top() && middle <= row.bottom() &&
                        box->mapTo(&dialog, box->rect().topRight()).x() < row.left() + row.width();
                    if (click)
                        QTest::mouseClick(box, Qt::LeftButton);
                }
                QTest::keyClick(&dialog, confirm ? Qt::Key_Return : Qt::Key_Escape);
            },
            refusal);
        QCOMPARE(accepted, std::optional<bool>(confirm));
        QVERIFY(shown);
        QCOMPARE(shownChecked, before);
        QCOMPARE(text, QStringLiteral("&Рисунок купола на второй странице"));
        QVERIFY(onTheButtonRow);
        QCOMPARE(dialogs.PicturePage(), after);
        // Kept in the settings for the next run, which opens them anew.
        QSettings kept(QStringLiteral("tovrila"), QStringLiteral("tovrila"));
        QCOMPARE(kept.value(QStringLiteral("print/picturePage")).toBool(), after);
    }

    void proposesTheFormsFile_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<bool>("overDialog");
        QTest::newRow("no file") << QString() << QStringLiteral("Canopy.pdf") << false;
        QTest::newRow("design") << QStringLiteral("wings/arc wing.txt")
                                << QStringLiteral("wings/arc wing.pdf") << false;
        // The print preview's own Print button asks from the preview, a dialog over the window.
        QTest::newRow("design, from a dialog over its window")
            << QStringLiteral("wings/arc wing.txt") << QStringLiteral("wings/arc wing.pdf") << true;
        QTest::newRow("no file, from a dialog over its window")
            << QString() << QStringLiteral("Canopy.pdf") << true;
        QTest::newRow("two dots") << QStringLiteral("wings/arc.wing.txt")
                                  << QStringLiteral("wings/arc.wing.pdf") << false;
        QTest::newRow("no suffix") << QStringLiteral("wings/arcwing") << QStringLiteral("wings/arcwing.pdf")
                                   << false;
        QTest::newRow("dot file") << QStringLiteral("wings/.txt") << QStringLiteral("wings/.txt.pdf")
                                  << false;
        QTest::newRow("named pdf") << QStringLiteral("wings/arc.PDF") << QStringLiteral("wings/arc.PDF.pdf")
                                   << false;
    }

    void proposesTheFormsFile()
    {
        QFETCH(QString, design);
        QFETCH(QString, proposed);
        QFETCH(bool, overDialog);
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("wings")));
        const QString expected = QDir(home.path()).filePath(proposed);
        QFile::remove(expected);

        // The owner is a control of the window; the window names the design's file.
        QWidget window;
        if (!design.isEmpty())
            window.setWindowFilePath(QDir(home.path()).filePath(design));
        QWidget *control = new QWidget(&window);
        if (overDialog)
            control = new QWidget(new QDialog(&window));
        QPrinter printer(QPrinter::HighResolution);
        PrepareFormPrinter(printer);
        const QPrinter::OutputFormat format = printer.outputFormat();
        const QString printerName = printer.printerName();

        QString shown;
        QString refusal;
        const std::optional<bool> accepted = ChooseAndAnswer(
            control, printer,
            [&](QPrintDialog &dialog) {
                shown = OutputBox(dialog);
                QTest::keyClick(&dialog, Qt::Key_Return);
            },
            refusal);
        QCOMPARE(shown, expected);
        QCOMPARE(refusal, QString());
        QCOMPARE(accepted, std::optional<bool>(true));
        QCOMPARE(printer.outputFileName(), expected);
        QCOMPARE(printer.outputFormat(), format);
        QCOMPARE(printer.printerName(), printerName);
        QPainter painter;
        QVERIFY(painter.begin(&printer));
        QVERIFY(painter.end());
        QVERIFY(QFileInfo(expected).isFile());
    }
};

QTEST_MAIN(PrintDialogTest)
#include "PrintDialogTest.moc"
