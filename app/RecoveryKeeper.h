#pragma once

#include "model/RecoveryStore.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <string>

class CMainDlg;
class UserDialogs;

// Keeps a recovery copy of the window's design in `folder` while the design holds unsaved work, so a
// crash, a kill or a power cut loses a few seconds of it at most, and offers at start what runs that
// are gone left there. A change only starts a timer, if it is not already running; the copy is written
// when it fires, never on the click that made the change. A copy that cannot be written is tried again
// later and never told: the user's work is as it was, only not yet safe. A folder that is not one to
// use (a link, another user's, one others may write to) gets no copy, and the run says so once, in one
// line on `errors`. Ending the keeper, which the program does when its run ends normally, removes the
// copy.
class RecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{2000};
    // After a write that failed: a full disk is not tried on every change.
    static constexpr std::chrono::milliseconds kRetry{30000};

    RecoveryKeeper(CMainDlg &window, UserDialogs &dialogs, const std::string &folder,
                   std::chrono::milliseconds delay = kDelay, std::FILE *errors = stderr);
    ~RecoveryKeeper() override;

    // One question for all the copies left by runs that are gone, about the newest: Yes shows its design
    // as unsaved work, which this run's own copy takes over at once, and No removes it; either way the
    // others stay for the next start. With more than one, «Удалить все» removes them all.
    void OfferStaleCopies();

    // The question about the newest of `count` copies left behind: the design's file (else «без
    // имени») and the time it was written, as the offer asks it.
    static QString OfferText(const StaleRecovery &newest);
    // The line below it while `others` more copies wait; empty when none do.
    static QString OthersText(std::size_t others);
    // The line on the error output about a folder that is not used.
    static QString RefusalText(FolderRefusal refusal, const std::string &folder);

private:
    void DesignChanged();
    void Keep();
    void TellRefusal();

    CMainDlg &window;
    UserDialogs &dialogs;
    CRecoveryStore store;
    std::chrono::milliseconds delay;
    std::FILE *errors;
    bool refusalTold = false;
    QTimer timer;
};
