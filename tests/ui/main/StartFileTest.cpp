#include "MainWindowHarness.h"
#include "app/MainApp.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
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

// Triggers a menu item and hands the first shown dialog of type T that it opens to `look`, which must
// close it. False when no such dialog came up.
template <typename T> bool TriggerAndLook(QAction *item, const std::function<void(T &)> &look)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *dialog = Shown<T>(); dialog && !seen) {
            seen = true;
            look(*dialog);
        }
    });
    poll.start(20);
    item->trigger();
    return seen;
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

    // The program's own items run their commands with the real dialogs: a PNG save dialog, and a
    // preview of one page.
    void theProgramsFileItemsRunTheirCommands()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vorlan.txt"));
        QVERIFY(WriteAll(path, kNineCellFile));
        QStringList filters;
        QString suffix;
        Qt::WindowModality modality = Qt::NonModal;
        int pages = -1;
        bool exported = false, previewed = false;
        QVERIFY(RunWithStartFile(app, path, [&](CMainDlg &dlg) {
            QTRY_COMPARE(dlg.windowTitle(), QStringLiteral("Tovrila - vorlan"));
            QAction *exportItem = nullptr, *previewItem = nullptr;
            for (QAction *a : dlg.Menu()->actions().constFirst()->menu()->actions()) {
                exportItem = a->data().toInt() == 32800 ? a : exportItem;
                previewItem = a->data().toInt() == 32801 ? a : previewItem;
            }
            QVERIFY(exportItem && previewItem);
            exported = TriggerAndLook<QFileDialog>(exportItem, [&](QFileDialog &dialog) {
                filters = dialog.nameFilters();
                suffix = dialog.defaultSuffix();
                modality = dialog.windowModality();
                dialog.reject();
            });
            previewed = TriggerAndLook<QPrintPreviewDialog>(previewItem, [&](QPrintPreviewDialog &dialog) {
                auto *preview = dialog.findChild<QPrintPreviewWidget *>();
                pages = preview ? preview->pageCount() : -1;
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
            QVERIFY(!dlg.IsModified());
        }));
        QVERIFY(exported);
        QCOMPARE(filters, (QStringList{"PNG pictures (*.png)", "All files (*.*)"}));
        QCOMPARE(suffix, QStringLiteral("png"));
        QCOMPARE(modality, Qt::WindowModal);
        QVERIFY(previewed);
        QCOMPARE(pages, 1);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files) == QStringList{QStringLiteral("vorlan.txt")});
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
