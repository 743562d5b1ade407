/*
 * Turns the window's change signals into delayed writes through the recovery store, and puts
 * copies from earlier runs to the user.
 */
#include "app/RecoveryKeeper.h"

#include "app/MainDlg.h"
#include "app/UserDialogs.h"

#include <QRandomGenerator>

RecoveryKeeper::RecoveryKeeper(CMainDlg &window, UserDialogs &dialogs, DesignDisk &disk,
                               const std::string &folder, std::chrono::milliseconds delay)
    : window(window), dialogs(dialogs),
      store(folder, disk, ThisProcess(), QRandomGenerator::system()->generate()), delay(delay)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &RecoveryKeeper::Keep);
    connect(&window, &CMainDlg::designChanged, this, &RecoveryKeeper::DesignChanged);
}

RecoveryKeeper::~RecoveryKeeper()
{
    store.Remove();
}

void RecoveryKeeper::DesignChanged()
{
    // A running timer is not restarted; otherwise steady editing would put the write off again and
    // again.
    if (!timer.isActive())
        timer.start(delay);
}

void RecoveryKeeper::Keep()
{
    // With the default delay of 2000 ms, the wait after a failure is 30000 ms.
    if (store.Keep(window.Design()) == CRecoveryStore::Kept::Failed)
        timer.start(std::max(delay, kRetry));
}

void RecoveryKeeper::OfferStaleCopies()
{
    for (const StaleRecovery &stale : store.StaleCopies()) {
        // Esc and the close box answer nothing, so a copy is never lost to a key pressed in passing.
        if (!dialogs.AskYesNo(&window, tr("Восстановить несохранённый рисунок?"), tr("Восстановление"))) {
            store.Discard(stale.path);
            continue;
        }
        window.RecoverDesign(stale.copy);
        store.Adopt(stale.path);
        // Keep writes at once, so a pending timer is not needed; if that write fails, Keep starts
        // it again.
        timer.stop();
        Keep();
        // Copies further down the list are neither offered nor discarded in this call.
        return;
    }
}
