#include "app/MainApp.h"

#include "app/FileMenuAdditions.h"
#include "app/MainDlg.h"
#include "app/ProgramIcon.h"
#include "app/QtUserDialogs.h"
#include "app/SurfaceDrawing.h"
#include "app/UiLanguage.h"

#include <QTimer>

bool InstallQtTranslation()
{
    LoadUiTranslations(UiLanguage::Russian);
    InstallUiTranslations();
    return QtTranslationLoaded();
}

CMainApp::CMainApp(int &argc, char **argv) : application(argc, argv)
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
    {
        CMainDlg mainDlg(dialogs ? *dialogs : real);
        AddFileMenuAdditions(mainDlg);
        // Opened from the run's own loop, once the window is up, so its error box has a window to sit on.
        if (!startFile.isEmpty())
            QTimer::singleShot(0, &mainDlg, [&mainDlg, this] { mainDlg.OpenFromOutside(startFile); });
        mainDlg.Run();
    }
    return false;
}
