#pragma once

#include "app/UserDialogs.h"

#include <QDialog>

// For runs without a user (the command line, benchmarks): nothing is shown, and every question gets the
// answer of a user who cancels.
class NoDialogs : public UserDialogs
{
public:
    bool AskYesNo(QWidget *, const QString &, const QString &) override { return false; }
    bool Offer(QWidget *, const QString &, const QString &) override { return false; }
    void ShowMessage(QWidget *, const QString &, const QString &, const QString &) override {}
    QString ChooseSaveFile(QWidget *) override { return {}; }
    QString ChooseOpenFile(QWidget *) override { return {}; }
    QString ChoosePictureFile(QWidget *, const QString &) override { return {}; }
    QString ChooseFolder(QWidget *, const QString &) override { return {}; }
    bool ChoosePrinter(QWidget *, QPrinter &) override { return false; }
    bool PicturePage() override { return true; }
    int Run(QDialog &) override { return QDialog::Rejected; }
};
