// CMainDlg: the «Вид» menu and the flight window, a second view of the same design.
#include "app/FlightWindow.h"
#include "app/MainDlg.h"
#include "shell/FlightPicture.h"
#include "shell/UserTexts.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>

void CMainDlg::BuildViewMenu()
{
    QMenu *view = menuBar->addMenu(tr("&Вид"));
    QAction *flight = view->addAction(tr("&Купол в полёте"));
    flight->setData(kCmdFlightView);
    flight->setShortcut(Qt::Key_F3);
    connect(flight, &QAction::triggered, this, &CMainDlg::OnViewFlight);
}

void CMainDlg::OnViewFlight()
{
    // Made, and the wing built, only when first asked for, so the main window starts as fast without it.
    if (!flightWindow)
        flightWindow = new FlightWindow(*this, dialogs, settings);
    flightWindow->show();
    flightWindow->raise();
    flightWindow->activateWindow();
}

QString CMainDlg::ExportView(const QString &path, const QImage &picture)
{
    const QString reason =
        FileErrorText(WriteFlightView(*disk, QFile::encodeName(path).toStdString(), design, picture));
    if (!reason.isEmpty())
        ShowFileError(path, reason);
    return reason;
}
