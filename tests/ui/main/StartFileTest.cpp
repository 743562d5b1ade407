#include "MainWindowHarness.h"
#include "app/MainApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace harness;

namespace {

const QByteArray kNineCellFile = "9-cell canopy\r\n"
                                 "Name: Vorlan\r\n"
                                 "Size: 135\r\n"
                                 "Links: \r\n"
                                 "Lines: \r\n"
                                 "Comment: 0\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "  Top:\r\n"
                                 "2T: KGR\r\n";

template <typename T> T *Shown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// Runs the program's start-up with `file` given, and `check` once the main window runs; the run ends
// when the check closes the window. False when the window never showed up.
bool RunWithStartFile(CMainApp &app, const QString &file, const std::function<void(CMainDlg &)> &check)
{
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dlg = Shown<CMainDlg>();
        if (!dlg || ran)
            return;
        ran = true;
        poll.stop();
        check(*dlg);
        dlg->OnExit();
    });
    poll.start(20);
    app.SetStartFile(file);
    app.InitInstance();
    return ran;
}

} // namespace

// `tovrila FILE`: the program's own start-up, with the real dialogs.
class StartFileTest : public QObject
{
    Q_OBJECT
public:
    explicit StartFileTest(CMainApp &app) : app(app) {}

private slots:
    void init() { RestorePaletteDefaults(); }

    void theFileOpensAsOpenWouldWithTheProgramsFileItems()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vorlan.txt"));
        QVERIFY(WriteAll(path, kNineCellFile));
        QStringList fileMenu;
        bool checked = false;
        QVERIFY(RunWithStartFile(app, path, [&](CMainDlg &dlg) {
            QTRY_COMPARE(dlg.windowTitle(), QStringLiteral("Tovrila - vorlan"));
            QCOMPARE(dlg.CurrentKind(), kNineCell);
            QCOMPARE(QByteArray::fromStdString(dlg.Details().name), QByteArray("Vorlan"));
            QCOMPARE(PanelColour(dlg, kNineCell, "2T"), PictureColour("KGR"));
            QVERIFY(!dlg.IsModified());
            Settle();
            QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kNineCell, "2T")), PictureColour("KGR"));
            for (const QAction *a : dlg.Menu()->actions().constFirst()->menu()->actions())
                fileMenu << (a->isSeparator()
                                 ? QStringLiteral("-")
                                 : a->text() + QLatin1Char(' ') + QString::number(a->data().toInt()));
            checked = true;
        }));
        QVERIFY(checked);
        // The program's picture and preview items follow Print; every item of the window's menu keeps its
        // place before them.
        QCOMPARE(fileMenu, (QStringList{"Открыть... 32773", "Сохранить... 57603", "Очистить 57600", "-",
                                        "Опции 32781", "-", "Печать... 57607", "Экспорт рисунка... 32800",
                                        "Предварительный просмотр... 32801", "-", "Выход 32774"}));
    }

    void aMissingFileGivesTheErrorBoxAndAnEmptyDesign()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone.txt"));
        QString text, caption;
        bool checked = false;
        QVERIFY(RunWithStartFile(app, path, [&](CMainDlg &dlg) {
            QMessageBox *box = nullptr;
            QTRY_VERIFY((box = Shown<QMessageBox>()) != nullptr);
            text = box->text();
            caption = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
            QTRY_VERIFY(!Shown<QMessageBox>());
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Tovrila"));
            QCOMPARE(dlg.CurrentKind(), kSevenCell);
            QVERIFY(dlg.Details().name.empty());
            QVERIFY(!dlg.IsModified());
            checked = true;
        }));
        QVERIFY(checked);
        QCOMPARE(text, QStringLiteral("Ошибка"));
        QCOMPARE(caption, QStringLiteral("Не удается открыть файл!"));
    }

private:
    CMainApp &app;
};

int main(int argc, char **argv)
{
    CMainApp app(argc, argv);
    StartFileTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "StartFileTest.moc"
