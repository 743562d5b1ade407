#pragma once

#include <QApplication>

#include <chrono>

class UserDialogs;

// Loads and installs the Russian interface with Qt's own Russian texts (standard buttons, file and print
// dialogs). False when Qt's translation is not installed; Qt's texts then stay English.
bool InstallQtTranslation();

// The application object: it exists for the whole run, and its start-up runs the main window modally.
class CMainApp
{
public:
    // Speaks the language loaded before (LoadUiTranslations), else the desktop's.
    CMainApp(int &argc, char **argv);

    // A design the main window opens as soon as it runs, as Open would; none when empty.
    void SetStartFile(const QString &path) { startFile = path; }

    // Where the main window asks the user; the real dialogs unless another is set (tests script theirs).
    void SetDialogs(UserDialogs *answering) { dialogs = answering; }

    // How long after a change the recovery copy is written; tests wait less.
    void SetRecoveryDelay(std::chrono::milliseconds delay) { recoveryDelay = delay; }

    // Constructs, runs and destroys the main window; false, so no message loop of its own follows.
    bool InitInstance();

private:
    QApplication application;
    QString startFile;
    UserDialogs *dialogs = nullptr;
    std::chrono::milliseconds recoveryDelay;
};
