#include "app/QtUserDialogs.h"

#include "app/DialogFolders.h"
#include "app/DialogSizes.h"
#include "app/FileChooser.h"
#include "app/FormPrinter.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// Keeps a widget hidden whenever its dialog tries to show it again.
class KeepHidden : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            static_cast<QWidget *>(watched)->hide();
        return false;
    }
};

// The save prompt has Yes and No only and is answered by one of them: Esc and the close box, which Qt
// would take as No, do nothing.
class OnlyButtonsAnswer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    }
};

// The design file of the window a dialog is over, also through a dialog between them (the preview).
QString DesignFileOver(const QWidget *owner)
{
    for (const QWidget *w = owner; w; w = w->window()->parentWidget())
        if (const QString path = w->window()->windowFilePath(); !path.isEmpty())
            return path;
    return {};
}

// The filter list of the design files reads the same in every language the program speaks.
QStringList DesignFilters()
{
    return {QCoreApplication::translate("QtUserDialogs", "Text files (*.txt)"),
            QCoreApplication::translate("QtUserDialogs", "All files (*.*)")};
}

// The dialog starts where the user last was (see DialogStartFolder) with `proposed` in its name box,
// empty for Save and Open. A title left empty is the platform's own for the mode.
QString ChooseFile(QWidget *owner, ProgramSettings &settings, QFileDialog::AcceptMode mode,
                   const QString &title = {}, const QString &suffix = QStringLiteral("txt"),
                   const QStringList &filters = DesignFilters(), const QString &proposed = {})
{
    FileChooser dialog(owner, mode, suffix, filters);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setDirectory(DialogStartFolder(owner, settings));
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    SizeDialog(dialog, owner, settings, QStringLiteral("file"), kFileDialogSize);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Remembered only once the file was written or read (FileUsed).
    return dialog.selectedFiles().constFirst();
}

// The print dialog's box that says whether the form goes with its picture page, kept in the settings.
const char *const kPicturePageKey = "print/picturePage";

} // namespace

bool QtUserDialogs::AskYesNo(QWidget *owner, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setWindowModality(Qt::WindowModal);
    OnlyButtonsAnswer onlyButtons;
    box.installEventFilter(&onlyButtons);
    return box.exec() == QMessageBox::Yes;
}

bool QtUserDialogs::Offer(QWidget *owner, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::WindowModal);
    return box.exec() == QMessageBox::Yes;
}

UserDialogs::Answer QtUserDialogs::AskYesNoOther(QWidget *owner, const QString &text, const QString &caption,
                                                 const QString &informativeText, const QString &other)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setInformativeText(informativeText);
    QPushButton *otherButton = other.isEmpty() ? nullptr : box.addButton(other, QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Yes);
    box.setWindowModality(Qt::WindowModal);
    OnlyButtonsAnswer onlyButtons;
    box.installEventFilter(&onlyButtons);
    box.exec();
    if (otherButton && box.clickedButton() == otherButton)
        return Answer::Other;
    return box.clickedButton() == box.button(QMessageBox::Yes) ? Answer::Yes : Answer::No;
}

void QtUserDialogs::ShowMessage(QWidget *owner, const QString &text, const QString &caption,
                                const QString &informativeText)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.setInformativeText(informativeText);
    // The reason is one line, and stays one however short the text above it is.
    if (auto *reason = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        reason->setWordWrap(false);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

QString QtUserDialogs::ChooseSaveFile(QWidget *owner)
{
    return ChooseFile(owner, settings, QFileDialog::AcceptSave);
}

QString QtUserDialogs::ChooseOpenFile(QWidget *owner)
{
    return ChooseFile(owner, settings, QFileDialog::AcceptOpen);
}

QString QtUserDialogs::ChoosePictureFile(QWidget *owner, const QString &title)
{
    // The picture of a design that has a file is proposed under the design's name, in the folder the
    // dialog starts in: the design's own while it is there.
    const QString design = DesignFileOver(owner);
    const QString proposed =
        design.isEmpty() ? QString() : QFileInfo(design).completeBaseName() + QStringLiteral(".png");
    return ChooseFile(owner, settings, QFileDialog::AcceptSave, title, QStringLiteral("png"),
                      {QCoreApplication::translate("QtUserDialogs", "Рисунки PNG (*.png)"),
                       QCoreApplication::translate("QtUserDialogs", "All files (*.*)")},
                      proposed);
}

QString QtUserDialogs::ChooseFolder(QWidget *owner, const QString &title)
{
    QFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(DialogStartFolder(owner, settings));
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool QtUserDialogs::ChoosePrinter(QWidget *owner, QPrinter &printer)
{
    // Qt proposes a file name of its own only on X11; elsewhere the output box would hold the home folder,
    // and printing to it fails. The window names the design's file, if it has one.
    ProposeOutputFile(printer, ProposedFormFile(DesignFileOver(owner)));
    QPrintDialog dialog(&printer, owner);
    // The form is always one page: no page range and no selection. Printing to a file stays, since a
    // PDF file is the only way to print where no printer is installed.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The CUPS dialog shows its page-range box whatever the options say, each time it lays itself out.
    if (auto *range = dialog.findChild<QGroupBox *>(QStringLiteral("gbPrintRange"))) {
        range->installEventFilter(new KeepHidden(&dialog));
        range->hide();
    }
    // The program's own choice stands on the row of the dialog's buttons, where it is seen without
    // opening the dialog's options and moves none of the printer's controls, and comes after them in
    // the tab chain.
    auto *picture = new QCheckBox(
        QCoreApplication::translate("QtUserDialogs", "&Рисунок купола на второй странице"), &dialog);
    picture->setObjectName(QStringLiteral("picturePage"));
    picture->setChecked(PicturePage());
    auto *layout = qobject_cast<QBoxLayout *>(dialog.layout());
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    const int at = layout && buttons ? layout->indexOf(buttons) : -1;
    if (at >= 0) {
        layout->removeWidget(buttons);
        auto *row = new QHBoxLayout;
        row->addWidget(picture);
        row->addStretch();
        row->addWidget(buttons);
        layout->insertLayout(at, row);
        if (auto *last = dialog.findChild<QWidget *>(QStringLiteral("fileBrowser")))
            QWidget::setTabOrder(last, picture);
    } else {
        // A dialog laid out some other way gets no box; the choice kept stands.
        picture->hide();
    }
    dialog.setWindowModality(Qt::WindowModal);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed)
        settings.SetValue(kPicturePageKey, picture->isChecked());
    return confirmed;
}

bool QtUserDialogs::PicturePage()
{
    const QVariant kept = settings.Value(kPicturePageKey);
    return kept.isValid() ? kept.toBool() : true;
}

void QtUserDialogs::FileUsed(const QString &path)
{
    RememberDialogFolder(settings, path);
}

int QtUserDialogs::Run(QDialog &dialog)
{
    if (auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog))
        SizePrintPreview(*preview, settings);
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}
