#include "app/MainApp.h"

#include "app/MainDlg.h"
#include "app/QtUserDialogs.h"

CMainApp::CMainApp(int &argc, char **argv) : application(argc, argv)
{
    QApplication::setApplicationName(QStringLiteral("Tovrila"));
    QApplication::setDesktopFileName(QStringLiteral("org.tovrila.tovrila"));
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
