#pragma once

#include "MainWindowHarness.h"
#include "app/MainApp.h"
#include "app/MainDlg.h"
#include "app/UserDialogs.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

// The main window the program's run shows, once it is up.
inline CMainDlg *ShownMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dlg = qobject_cast<CMainDlg *>(w); dlg && dlg->isVisible())
            return dlg;
    return nullptr;
}

// Runs the program as its start-up does, with `dialogs` answering every question, and `script` once its
// window is up (and active, with `activate`); a close request ends the run once the script returns, if
// the script has not ended it. False when the window never showed.
inline bool RunProgram(CMainApp &app, UserDialogs &dialogs, const std::function<void(CMainDlg &)> &script,
                       bool activate = false, const QString &startFile = {})
{
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        CMainDlg *dlg = ShownMainWindow();
        if (!dlg || ran)
            return;
        ran = true;
        poll.stop();
        if (activate) {
            dlg->activateWindow();
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(dlg);
        }
        harness::Settle();
        script(*dlg);
        if (dlg->isVisible())
            dlg->close();
    });
    poll.start(20);
    app.SetDialogs(&dialogs);
    app.SetStartFile(startFile);
    app.InitInstance();
    app.SetDialogs(nullptr);
    app.SetStartFile({});
    return ran;
}
