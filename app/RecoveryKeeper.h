#pragma once

#include "model/RecoveryStore.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <string>

class CMainDlg;
class DesignDisk;
class UserDialogs;

// Keeps a recovery copy of the window's design in `folder` while the design holds unsaved work, so a
// crash, a kill or a power cut loses a few seconds of it at most, and offers at start what a run that is
// gone left there. A change only starts a timer, if it is not already running; the copy is written when
// it fires, never on the click that made the change. A copy that cannot be written is tried again later
// and never told: the user's work is as it was, only not yet safe. Ending the keeper, which the program
// does when its run ends normally, removes the copy.
class RecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{2000};
    // After a write that failed: a full disk is not tried on every change.
    static constexpr std::chrono::milliseconds kRetry{30000};

    RecoveryKeeper(CMainDlg &window, UserDialogs &dialogs, DesignDisk &disk, const std::string &folder,
                   std::chrono::milliseconds delay = kDelay);
    ~RecoveryKeeper() override;

    // Offers each copy left by a run that is gone, newest first, until the user takes one: Yes shows
    // its design as unsaved work, which this run's own copy takes over at once; No removes it.
    void OfferStaleCopies();

private:
    void DesignChanged();
    void Keep();

    CMainDlg &window;
    UserDialogs &dialogs;
    CRecoveryStore store;
    std::chrono::milliseconds delay;
    QTimer timer;
};
