#include "MainWindowHarness.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace harness;

class MainWindowAboutTest : public QObject
{
    Q_OBJECT

private slots:
    void aboutRunsTheAboutBoxOverTheMainWindow()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QAction *about = MenuItem(dlg, 32776);
        QVERIFY(about);
        QWidget *owner = nullptr;
        QString title;
        dialogs.runs.push_back([&](QDialog &box) {
            owner = box.parentWidget();
            title = box.windowTitle();
            box.accept();
            return box.result();
        });
        about->trigger();
        QCOMPARE(dialogs.Count(ScriptedDialogs::Kind::Run), 1);
        QCOMPARE(dialogs.asked.front().text, QStringLiteral("CAboutDlg"));
        QCOMPARE(owner, &dlg);
        QCOMPARE(title, QStringLiteral("О программе"));
        QVERIFY(dlg.Design().UnsavedKinds().empty());
        QVERIFY(dlg.isVisible());
    }
};

QTEST_MAIN(MainWindowAboutTest)
#include "MainWindowAboutTest.moc"
