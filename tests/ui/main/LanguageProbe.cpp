// Starts the program as its main() does, in the language its arguments and environment choose, and
// writes what the user reads to the standard output, one text a line: the menu titles and items, the
// controls, a swatch's tooltip, the Options dialog's title and labels, and a button of Qt's own. Then
// it ends the run. The language tests run it as a child process, since the desktop's language is read
// once per process.
#include "app/MainApp.h"
#include "app/MainDlg.h"
#include "app/NoDialogs.h"
#include "shell/CommandLine.h"
#include "shell/UiLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void Say(const char *what, const QString &text)
{
    std::printf("%s %s\n", what, text.toUtf8().constData());
}

// Tells the Options dialog's texts instead of running it.
class TellingDialogs : public NoDialogs
{
public:
    int Run(QDialog &dialog) override
    {
        Say("dialog", dialog.windowTitle());
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            Say("label", label->text());
        for (const QPushButton *button : dialog.findChildren<QPushButton *>())
            Say("button", button->text());
        return QDialog::Rejected;
    }
};

void Tell(CMainDlg &dlg)
{
    for (const QAction *title : dlg.Menu()->actions()) {
        Say("menu", title->text());
        for (const QAction *item : title->menu()->actions())
            if (!item->isSeparator())
                Say("item", item->text());
    }
    for (int i = 0; i < dlg.TabCtrl()->count(); ++i)
        Say("tab", dlg.TabCtrl()->tabText(i));
    for (const QAbstractButton *button :
         dlg.Client()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        Say("control", button->text());
    // The navy blue swatch.
    Say("tooltip", dlg.ToolTipAt(QPoint(169, 300)));
    dlg.OnOptions();
    QDialogButtonBox qtOwn(QDialogButtonBox::Cancel);
    Say("qt", qtOwn.button(QDialogButtonBox::Cancel)->text());
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    LoadUiTranslations(LanguageOption(arguments).value_or(SystemUiLanguage()));
    CMainApp app(argc, argv);
    TellingDialogs dialogs;
    app.SetDialogs(&dialogs);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dlg = qobject_cast<CMainDlg *>(widget); dlg && dlg->isVisible()) {
                poll.stop();
                Tell(*dlg);
                dlg->OnExit();
                return;
            }
        }
    });
    poll.start(10);
    app.InitInstance();
    std::fflush(stdout);
    return 0;
}
