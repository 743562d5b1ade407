#include "app/RecoveryKeeper.h"

#include "app/MainDlg.h"
#include "app/UserDialogs.h"
#include "batch/QuotedFileName.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

RecoveryKeeper::RecoveryKeeper(CMainDlg &window, UserDialogs &dialogs, const std::string &folder,
                               std::chrono::milliseconds delay, std::FILE *errors)
    : window(window), dialogs(dialogs), store(folder, ThisProcess(), QRandomGenerator::system()->generate()),
      delay(delay), errors(errors)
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
    const CRecoveryStore::Kept kept = store.Keep(window.Design());
    TellRefusal();
    // A refused folder is looked at again later too: the user may mend it while the program runs.
    if (kept == CRecoveryStore::Kept::Failed || kept == CRecoveryStore::Kept::Refused)
        timer.start(std::max(delay, kRetry));
}

void RecoveryKeeper::TellRefusal()
{
    if (refusalTold || store.Refusal() == FolderRefusal::None || !errors)
        return;
    refusalTold = true;
    std::fprintf(errors, "%s\n", RefusalText(store.Refusal(), store.Folder()).toUtf8().constData());
    std::fflush(errors);
}

QString RecoveryKeeper::OfferText(const StaleRecovery &newest)
{
    // The design is named as the caption would name it: by the file of the kind shown, else of the other.
    const RecoveryCopy &copy = newest.copy;
    const std::size_t shown = copy.shownKind == kNineCell ? 1 : 0;
    const std::string &file = !copy.files[shown].empty() ? copy.files[shown] : copy.files[1 - shown];
    const QDateTime written = QDateTime::fromSecsSinceEpoch(newest.written);
    // A copy of another day says the day too.
    const QString when =
        written.date() == QDate::currentDate()
            ? written.toString(QStringLiteral("HH:mm"))
            : written.toString(tr("dd.MM.yyyy HH:mm", "the date and time of a recovery copy"));
    if (file.empty())
        return tr("Восстановить несохранённый рисунок без имени от %1?").arg(when);
    // One line, whatever the file's name holds.
    QString name = QFileInfo(QString::fromStdString(file)).completeBaseName();
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    return tr("Восстановить несохранённый рисунок «%1» от %2?").arg(name, when);
}

QString RecoveryKeeper::OthersText(std::size_t others)
{
    if (others == 0)
        return {};
    return tr("Других несохранённых рисунков: %1. Они останутся до следующего запуска.")
        .arg(QString::number(others));
}

QString RecoveryKeeper::RefusalText(FolderRefusal refusal, const std::string &folder)
{
    const std::string quoted = QuotedFileName(folder);
    const QString name = QString::fromUtf8(quoted.data(), static_cast<qsizetype>(quoted.size()));
    switch (refusal) {
    case FolderRefusal::Link:
        return tr("tovrila: папка %1 — ссылка; копии для восстановления не сохраняются").arg(name);
    case FolderRefusal::NotOwn:
        return tr("tovrila: папка %1 принадлежит другому пользователю; копии для восстановления не "
                  "сохраняются")
            .arg(name);
    case FolderRefusal::OpenToOthers:
        return tr("tovrila: в папку %1 могут писать другие пользователи; копии для восстановления не "
                  "сохраняются")
            .arg(name);
    case FolderRefusal::None:
        break;
    }
    return {};
}

void RecoveryKeeper::OfferStaleCopies()
{
    const std::vector<StaleRecovery> stale = store.StaleCopies();
    TellRefusal();
    if (stale.empty())
        return;
    const StaleRecovery &newest = stale.front();
    // Esc and the close box answer nothing, so a copy is never lost to a key pressed in passing.
    const UserDialogs::Answer answer =
        dialogs.AskYesNoOther(&window, OfferText(newest), tr("Восстановление"), OthersText(stale.size() - 1),
                              stale.size() > 1 ? tr("Удалить &все") : QString());
    switch (answer) {
    case UserDialogs::Answer::Yes:
        window.RecoverDesign(newest.copy);
        store.Adopt(newest.path);
        timer.stop();
        Keep();
        break;
    case UserDialogs::Answer::No:
        store.Discard(newest.path);
        break;
    case UserDialogs::Answer::Other:
        for (const StaleRecovery &copy : stale)
            store.Discard(copy.path);
        break;
    }
}
