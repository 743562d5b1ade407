#include "app/MainApp.h"

#include "app/MainDlg.h"
#include "app/ProgramIcon.h"
#include "app/QtUserDialogs.h"
#include "app/SurfaceDrawing.h"

CMainApp::CMainApp(int &argc, char **argv) : application(argc, argv)
{
    QApplication::setApplicationName(QStringLiteral("Tovrila"));
    QApplication::setDesktopFileName(QStringLiteral("org.tovrila.tovrila"));
    // Every window and dialog draws in the shell's font, the one the main window's texts are laid out for.
    QApplication::setFont(ShellFont());
    QApplication::setStyle(LazyIconStyle());
}

bool CMainApp::InitInstance()
{
    QtUserDialogs dialogs;
    {
        CMainDlg mainDlg(dialogs);
        mainDlg.exec();
    }
    return false;
}
