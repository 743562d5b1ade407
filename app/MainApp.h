#pragma once

#include <QApplication>

// The application object: it exists for the whole run, and its start-up runs the main window modally.
class CMainApp
{
public:
    CMainApp(int &argc, char **argv);

    // Constructs, runs and destroys the main window; false, so no message loop of its own follows.
    bool InitInstance();

private:
    QApplication application;
};
