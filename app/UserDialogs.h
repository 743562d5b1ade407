#pragma once

#include <QString>

class QDialog;
class QPrinter;
class QWidget;

// Everything that blocks on the user goes through here, so the commands can be driven from a script in
// tests. Every dialog is modal over its owner window only.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;

    // A yes/no question with the warning icon; true for Yes.
    virtual bool AskYesNo(QWidget *owner, const QString &text, const QString &caption) = 0;
    // A yes/no offer with the question icon, No the default; Esc and the close box answer No. True for
    // Yes.
    virtual bool Offer(QWidget *owner, const QString &text, const QString &caption) = 0;
    enum class Answer { Yes, No, Other };
    // The same question with a further button `other` beside Yes and No (none when empty) and, when not
    // empty, the informative text below it; only a button answers. A runner that has no such box asks
    // the plain question.
    virtual Answer AskYesNoOther(QWidget *owner, const QString &text, const QString &caption,
                                 const QString &informativeText, const QString &other)
    {
        (void)informativeText;
        (void)other;
        return AskYesNo(owner, text, caption) ? Answer::Yes : Answer::No;
    }
    // A message with one OK button and no icon; a non-empty informative text stands below the text.
    virtual void ShowMessage(QWidget *owner, const QString &text, const QString &caption,
                             const QString &informativeText) = 0;
    // The chosen file's full path, or an empty string when cancelled.
    virtual QString ChooseSaveFile(QWidget *owner) = 0;
    virtual QString ChooseOpenFile(QWidget *owner) = 0;
    // Where a picture of the design goes (a PNG file), the dialog titled `title` after the command
    // that asks, so the drawing's export and the view's are told apart; empty when cancelled.
    virtual QString ChoosePictureFile(QWidget *owner, const QString &title) = 0;
    // A folder the user picks, the dialog titled `title`; empty when cancelled.
    virtual QString ChooseFolder(QWidget *owner, const QString &title) = 0;
    // The print dialog, with the program's own box «Рисунок купола на второй странице» set as
    // PicturePage() says. True when the user confirmed; the printer then holds the chosen printer and
    // its settings, and PicturePage() the box as the user left it.
    virtual bool ChoosePrinter(QWidget *owner, QPrinter &printer) = 0;
    // Whether a printed form goes with its picture page: as the print dialog was last confirmed, kept
    // from one run to the next; on until the user turns it off.
    virtual bool PicturePage() = 0;
    // Runs an application dialog (order details, About) modally; returns its result code.
    virtual int Run(QDialog &dialog) = 0;
    // A file chosen in one of the file dialogs was written or read: the dialogs may start there next.
    virtual void FileUsed(const QString &) {}
};
