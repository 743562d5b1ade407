#pragma once

#include "app/UserDialogs.h"

#include <QDialog>
#include <QPrinter>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

// Answers every blocking question of the main window from queues that the test fills, and records each
// question as it was asked. A question with no answer queued is answered as a user who cancels would
// answer it, and is counted in `unscripted`, so a test can tell a prompt it did not expect.
class ScriptedDialogs : public UserDialogs
{
public:
    enum class Kind { YesNo, Message, SaveFile, OpenFile, PictureFile, Printer, Run, YesNoOther, Folder };

    struct Prompt {
        Kind kind;
        QString text;        // the question or message; the class name of a dialog that was run
        QString caption;     // the caption; the window title of a dialog that was run
        QString detail = {}; // a message's informative text
        QString other = {};  // the further button of a yes/no question beside Yes and No
    };

    std::deque<bool> yesNo;
    std::deque<Answer> yesNoOther;
    std::deque<QString> saveFiles; // an empty path is a cancelled file dialog
    std::deque<QString> openFiles;
    std::deque<QString> pictureFiles;
    std::deque<QString> folders; // an empty path is a cancelled folder dialog
    std::deque<bool> printers;
    // Where a confirmed print dialog sends the page; empty leaves the printer as the command set it.
    QString printToFile;
    // The print dialog's box for the picture page, as the user leaves it.
    bool picturePage = true;
    // Each runs the dialog it is handed in place of its modal loop and returns the result code.
    std::deque<std::function<int(QDialog &)>> runs;

    std::vector<Prompt> asked;
    int unscripted = 0;

    static std::function<int(QDialog &)> Accept()
    {
        return [](QDialog &dialog) {
            dialog.accept();
            return dialog.result();
        };
    }
    static std::function<int(QDialog &)> Reject()
    {
        return [](QDialog &dialog) {
            dialog.reject();
            return dialog.result();
        };
    }

    int Count(Kind kind) const
    {
        int n = 0;
        for (const Prompt &p : asked)
            n += p.kind == kind ? 1 : 0;
        return n;
    }
    bool AllAnswersUsed() const
    {
        return yesNo.empty() && yesNoOther.empty() && saveFiles.empty() && openFiles.empty() &&
               pictureFiles.empty() && folders.empty() && printers.empty() && runs.empty();
    }

    bool AskYesNo(QWidget *, const QString &text, const QString &caption) override
    {
        asked.push_back({Kind::YesNo, text, caption});
        return Take(yesNo, false);
    }
    // Answered from the same queue as AskYesNo, and recorded as such a question.
    bool Offer(QWidget *, const QString &text, const QString &caption) override
    {
        asked.push_back({Kind::YesNo, text, caption});
        return Take(yesNo, false);
    }
    Answer AskYesNoOther(QWidget *, const QString &text, const QString &caption,
                         const QString &informativeText, const QString &other) override
    {
        asked.push_back({Kind::YesNoOther, text, caption, informativeText, other});
        return Take(yesNoOther, Answer::No);
    }
    void ShowMessage(QWidget *, const QString &text, const QString &caption,
                     const QString &informativeText) override
    {
        asked.push_back({Kind::Message, text, caption, informativeText});
    }
    QString ChooseSaveFile(QWidget *) override
    {
        asked.push_back({Kind::SaveFile, {}, {}});
        return Take(saveFiles, QString());
    }
    QString ChooseOpenFile(QWidget *) override
    {
        asked.push_back({Kind::OpenFile, {}, {}});
        return Take(openFiles, QString());
    }
    QString ChoosePictureFile(QWidget *, const QString &title) override
    {
        asked.push_back({Kind::PictureFile, {}, title});
        return Take(pictureFiles, QString());
    }
    QString ChooseFolder(QWidget *, const QString &title) override
    {
        asked.push_back({Kind::Folder, {}, title});
        return Take(folders, QString());
    }
    bool ChoosePrinter(QWidget *, QPrinter &printer) override
    {
        asked.push_back({Kind::Printer, printer.docName(), {}});
        const bool confirmed = Take(printers, false);
        if (confirmed && !printToFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printToFile);
        }
        return confirmed;
    }
    bool PicturePage() override { return picturePage; }
    int Run(QDialog &dialog) override
    {
        asked.push_back(
            {Kind::Run, QString::fromLatin1(dialog.metaObject()->className()), dialog.windowTitle()});
        const auto run = Take(runs, Reject());
        return run(dialog);
    }

private:
    template <typename T> T Take(std::deque<T> &queue, T cancelled)
    {
        if (queue.empty()) {
            ++unscripted;
            return cancelled;
        }
        T answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }
};
