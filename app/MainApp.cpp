#include "app/MainApp.h"

#include "app/MainDlg.h"
#include "app/ProgramIcon.h"
#include "app/QtUserDialogs.h"
#include "app/RecentDesigns.h"
#include "app/RecoveryKeeper.h"
#include "shell/SurfaceDrawing.h"
#include "shell/UiLanguage.h"

#include <QTimer>

#include <cstdlib>

bool InstallQtTranslation()
{
    LoadUiTranslations(UiLanguage::Russian);
    InstallUiTranslations();
    return QtTranslationLoaded();
}

CMainApp::CMainApp(int &argc, char **argv) : application(argc, argv), recoveryDelay(RecoveryKeeper::kDelay)
{
    QApplication::setApplicationName(QStringLiteral("Tovrila"));
    QApplication::setDesktopFileName(QStringLiteral("org.tovrila.tovrila"));
    // Every window and dialog draws in the shell's font, the one the main window's texts are laid out for.
    QApplication::setFont(ShellFont());
    QApplication::setStyle(LazyIconStyle());
    // The menu stays in the window, above the client area it is laid out with, never on a desktop's
    // global menu bar; and the window is not kept waiting on a session bus call to look for one.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    InstallUiTranslations();
}

bool CMainApp::InitInstance()
{
    QtUserDialogs real;
    UserDialogs &asking = dialogs ? *dialogs : real;
    // Every file of the run goes through one disk: designs, forms, pictures and the desktop's list of
    // recent files. The recovery copies are written relative to their checked folder, by their keeper.
    DesignDisk disk;
    {
        CMainDlg mainDlg(asking);
        mainDlg.SetDisk(disk);
        mainDlg.SetSettings(&real.Settings());
        mainDlg.AddProgramFileItems();
        RecentDesigns recent(real.Settings(), disk);
        mainDlg.AddRecentDesigns(recent);
        recent.NoteOnDesktopAfterFirstFrame(mainDlg);
        RecoveryKeeper recovery(mainDlg, asking,
                                RecoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")),
                                recoveryDelay);
        // Run from the run's own loop, once the window is up, so the questions have a window to sit on:
        // the one question about what crashed runs left first, then the start file, which asks about
        // that work before it replaces it.
        QTimer::singleShot(0, &mainDlg, [&] {
            recovery.OfferStaleCopies();
            if (!startFile.isEmpty())
                mainDlg.OpenFromOutside(startFile);
        });
        mainDlg.Run();
    }
    return false;
}
