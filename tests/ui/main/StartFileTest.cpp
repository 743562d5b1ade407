#include "MainWindowHarness.h"
#include "app/MainApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMap>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <utility>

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

// Runs the program's start-up with `file` given, and `check` once the main window runs (and, with
// `afterBoxes`, once no message box is in front of it); the run ends when the check closes the window.
// False when the window never showed up.
bool RunWithStartFile(CMainApp &app, const QString &file, const std::function<void(CMainDlg &)> &check,
                      bool afterBoxes = false)
{
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dlg = Shown<CMainDlg>();
        if (!dlg || ran || (afterBoxes && Shown<QMessageBox>()))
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

// Answers every message box that comes up: No to a question (the save prompt at the end of a run),
// Enter to a message, whose caption it keeps.
class BoxAnswerer
{
public:
    BoxAnswerer()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto *box = Shown<QMessageBox>();
            if (!box)
                return;
            if (QAbstractButton *no = box->button(QMessageBox::No)) {
                no->click();
                return;
            }
            messages << box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start(10);
    }
    QStringList messages;

private:
    QTimer poll;
};

// A design as the window saves it: the panels filled by `clicks` (fabric, panel) on a seven-cell
// canopy, under the name given.
QByteArray SavedDesign(const char *name, std::initializer_list<std::pair<const char *, const char *>> clicks)
{
    ScriptedDialogs dialogs;
    CMainDlg dlg(dialogs);
    if (!Show(dlg))
        return {};
    for (const auto &[code, panel] : clicks)
        Colour(dlg, code, panel);
    return Encoded(dlg).replace("Name: \r\n", QByteArray("Name: ") + name + "\r\n");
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
            QCOMPARE(QByteArray::fromStdString(dlg.Design().Details().name), QByteArray("Vorlan"));
            QCOMPARE(PanelColour(dlg, kNineCell, "2T"), PictureColour("KGR"));
            QVERIFY(dlg.Design().UnsavedKinds().empty());
            Settle();
            QCOMPARE(ShownAt(dlg, SeedPoint(dlg, kNineCell, "2T")), PictureColour("KGR"));
            for (const QAction *a : dlg.Menu()->actions().constFirst()->menu()->actions())
                fileMenu << (a->isSeparator()
                                 ? QStringLiteral("-")
                                 : VisibleText(a) + QLatin1Char(' ') + QString::number(a->data().toInt()));
            checked = true;
        }));
        QVERIFY(checked);
        // The program's recent designs follow Open, its picture, preview and mail items follow Print; the
        // items of the window's menu keep their order, texts and ids around them.
        QCOMPARE(fileMenu, (QStringList{"Открыть... 32773", "Последние файлы 32803", "Сохранить... 57603",
                                        "Очистить 57600", "-", "Опции 32781", "-", "Печать... 57607",
                                        "Экспорт рисунка... 32800", "Предварительный просмотр... 32801",
                                        "Отправить изготовителю... 32820", "-", "Выход 32774"}));
    }

    // The program's own items run their commands with the real dialogs: a PNG save dialog, and a
    // preview of the form and, the print dialog's box being on at first, the canopy's picture page.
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
            QVERIFY(dlg.Design().UnsavedKinds().empty());
        }));
        QVERIFY(exported);
        QCOMPARE(filters, (QStringList{"Рисунки PNG (*.png)", "All files (*.*)"}));
        QCOMPARE(suffix, QStringLiteral("png"));
        QCOMPARE(modality, Qt::WindowModal);
        QVERIFY(previewed);
        QCOMPARE(pages, 2);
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
            QVERIFY(dlg.Design().Details().name.empty());
            QVERIFY(dlg.Design().UnsavedKinds().empty());
            checked = true;
        }));
        QVERIFY(checked);
        QCOMPARE(text, QStringLiteral("Ошибка"));
        QCOMPARE(caption, QStringLiteral("Не удается открыть файл!"));
    }

    // The start file and a dropped file are each one step, as Open is: Undo gives back the design and
    // the picture from before it, Redo the file; a file that does not open adds no step.
    void anOpenedDesignIsOneStep_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<bool>("errorBox");
        QTest::newRow("start file") << "arcwing.txt"
                                    << "" << false;
        QTest::newRow("drop after a start file") << "arcwing.txt"
                                                 << "brisa.txt" << false;
        QTest::newRow("drop on the empty design") << ""
                                                  << "brisa.txt" << false;
        QTest::newRow("missing start file") << "gone.txt"
                                            << "" << true;
        QTest::newRow("dropped missing file") << "arcwing.txt"
                                              << "gone.txt" << true;
        QTest::newRow("dropped file that is no design") << "arcwing.txt"
                                                        << "notes.txt" << true;
    }
    void anOpenedDesignIsOneStep()
    {
        QFETCH(QString, start);
        QFETCH(QString, drop);
        QFETCH(bool, errorBox);
        QTemporaryDir dir;
        const QMap<QString, QByteArray> files{
            {"arcwing.txt", SavedDesign("Arcwing", {{"RED", "1T"}, {"GOL", "2B"}, {"NBL", "SL"}})},
            {"brisa.txt", SavedDesign("Brisa 7", {{"LEM", "4T"}, {"KGR", " 1R"}})}};
        for (auto f = files.begin(); f != files.end(); ++f)
            QVERIFY(WriteAll(dir.filePath(f.key()), f.value()));
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("notes.txt")), "Packing list\r\nrisers\r\n"));
        QList<QByteArray> designs; // the empty design, then each file that opened
        QList<QImage> pictures;
        {
            ScriptedDialogs dialogs;
            CMainDlg empty(dialogs);
            QVERIFY(Show(empty));
            designs << Encoded(empty);
            pictures << DrawingArea(empty);
        }

        BoxAnswerer boxes;
        bool checked = false;
        const auto opened = [&](CMainDlg &dlg, const QString &name) {
            if (!files.contains(name))
                return;
            Settle();
            designs << files[name];
            // Each file shows a picture of its own, so the pictures compared below can tell them apart.
            QVERIFY(DrawingArea(dlg) != pictures.back());
            pictures << DrawingArea(dlg);
        };
        const QString startPath = start.isEmpty() ? QString() : dir.filePath(start);
        QVERIFY(RunWithStartFile(
            app, startPath,
            [&](CMainDlg &dlg) {
                opened(dlg, start);
                if (!drop.isEmpty()) {
                    Drop(dlg, dir.filePath(drop));
                    opened(dlg, drop);
                }
                QCOMPARE(Encoded(dlg), designs.back());
                QVERIFY(dlg.Design().UnsavedKinds().empty());
                QAction *undo = MenuItem(dlg, kCmdUndo);
                QAction *redo = MenuItem(dlg, kCmdRedo);
                for (qsizetype step = designs.size() - 1; step > 0; --step) {
                    QVERIFY(undo->isEnabled());
                    undo->trigger();
                    Settle();
                    QCOMPARE(Encoded(dlg), designs[step - 1]);
                    QCOMPARE(DrawingArea(dlg), pictures[step - 1]);
                }
                QVERIFY(!undo->isEnabled());
                for (qsizetype step = 1; step < designs.size(); ++step) {
                    QVERIFY(redo->isEnabled());
                    redo->trigger();
                    Settle();
                    QCOMPARE(Encoded(dlg), designs[step]);
                    QCOMPARE(DrawingArea(dlg), pictures[step]);
                }
                QVERIFY(!redo->isEnabled());
                checked = true;
            },
            true));
        QVERIFY(checked);
        QCOMPARE(boxes.messages,
                 errorBox ? QStringList{QStringLiteral("Не удается открыть файл!")} : QStringList{});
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
