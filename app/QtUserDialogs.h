#pragma once

#include "app/UserDialogs.h"
#include "shell/ProgramSettings.h"

// The real dialogs of the platform, each window-modal over its owner.
class QtUserDialogs : public UserDialogs
{
public:
    bool AskYesNo(QWidget *owner, const QString &text, const QString &caption) override;
    bool Offer(QWidget *owner, const QString &text, const QString &caption) override;
    Answer AskYesNoOther(QWidget *owner, const QString &text, const QString &caption,
                         const QString &informativeText, const QString &other) override;
    void ShowMessage(QWidget *owner, const QString &text, const QString &caption,
                     const QString &informativeText) override;
    QString ChooseSaveFile(QWidget *owner) override;
    QString ChooseOpenFile(QWidget *owner) override;
    QString ChoosePictureFile(QWidget *owner, const QString &title) override;
    QString ChooseFolder(QWidget *owner, const QString &title) override;
    bool ChoosePrinter(QWidget *owner, QPrinter &printer) override;
    bool PicturePage() override;
    int Run(QDialog &dialog) override;
    void FileUsed(const QString &path) override;

    // The program's settings, opened once for the run; shared with whatever else keeps settings.
    ProgramSettings &Settings() { return settings; }

private:
    // Where the file dialogs were last used, kept for the next run.
    ProgramSettings settings;
};
