#include "app/DesignForm.h"
#include "app/MainDlg.h"
#include "app/UserDialogs.h"
#include "disk/FileErrorReason.h"
#include "order/PdfDate.h"
#include "shell/MakerMail.h"
#include "shell/UserTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

namespace {

// The design file as it is on the disk, which Open has just read whole.
std::optional<std::string> FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes.toStdString();
}

} // namespace

void CMainDlg::OnSendToMaker()
{
    const QString caption = tr("Отправить изготовителю");
    const CanopyKind kind = design.ShownKind();
    // The mail carries what is saved, so unsaved work may be saved first, as before Open; work that was
    // to be saved and was not stops the command.
    if (design.HoldsUnsavedWork(kind) && !AskSave()) {
        Invalidate(true);
        return;
    }
    Invalidate(true);
    const QString path = QString::fromStdString(design.FilePath(kind));
    if (path.isEmpty()) {
        dialogs.ShowMessage(this, tr("Рисунок не сохранён."), caption,
                            tr("Изготовителю отправляется сохранённый файл рисунка. Сохраните рисунок и "
                               "отправьте его снова."));
        return;
    }

    // The form is printed from the file, opened as the command line opens it, so the two attachments
    // always agree, whatever the window holds.
    CCanopyDesign saved;
    QFile palette(QStringLiteral(":/palette.bmp"));
    const QByteArray bmp = palette.open(QIODevice::ReadOnly) ? palette.readAll() : QByteArray();
    saved.SetPalettePicture({bmp.constData(), static_cast<std::size_t>(bmp.size())});
    if (const QString reason = FileErrorText(saved.OpenFile(*disk, QFile::encodeName(path).toStdString()));
        !reason.isEmpty()) {
        ShowFileError(path, reason);
        return;
    }
    const std::optional<std::string> bytes = FileBytes(path);
    if (!bytes) {
        ShowFileError(path, FileErrorText(FileErrorReason::InputOutput));
        return;
    }

    const QString folder = MakeMailFolder();
    if (folder.isEmpty()) {
        ShowFileError(QDir::tempPath(), FileErrorText(ReasonForError(errno)));
        return;
    }
    const QString base = AttachmentBaseName(path);
    const QString designCopy = QDir(folder).filePath(base + QStringLiteral(".txt"));
    const QString form = QDir(folder).filePath(base + QStringLiteral(".pdf"));
    if (const QString reason = WriteReplacing(designCopy, *bytes); !reason.isEmpty()) {
        ShowFileError(designCopy, reason);
        return;
    }
    // The form states the minute it prints as the date it was made, as --print-pdf --date does, so the
    // same design and minute give the same file.
    const std::tm time = LocalNow();
    std::tm minute = time;
    minute.tm_sec = 0;
    QPrinter printer(QPrinter::HighResolution);
    PrepareFormPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto stamp = [&minute](std::string &pdf) {
        return StampPdfCreationDate(pdf, minute, minute.tm_gmtoff);
    };
    if (const QString reason = WriteDesignForm(*disk, printer, QFile::encodeName(form).toStdString(), saved,
                                               minute, FormPages::WithPicture, stamp);
        !reason.isEmpty()) {
        ShowFileError(form, reason);
        return;
    }

    const QDBusConnection bus = mailBus ? *mailBus : QDBusConnection::sessionBus();
    if (ComposeMail(bus, MakerMailSubject(saved.Details()), {form, designCopy}) != MailProgram::None)
        return;

    // Nothing to hand the mail to: the user may take the two files and send them another way.
    if (!dialogs.Offer(this,
                       tr("Почтовая программа не найдена. Сохранить бланк заказа и файл рисунка в папку, "
                          "чтобы отправить их изготовителю самому?"),
                       caption))
        return;
    const QString chosen = dialogs.ChooseFolder(this, tr("Папка для бланка заказа и файла рисунка"));
    if (chosen.isEmpty())
        return;
    for (const QString &file : {form, designCopy}) {
        const std::optional<std::string> made = FileBytes(file);
        const QString target = QDir(chosen).filePath(QFileInfo(file).fileName());
        const QString reason =
            made ? WriteReplacing(target, *made) : FileErrorText(FileErrorReason::InputOutput);
        if (!reason.isEmpty()) {
            ShowFileError(target, reason);
            return;
        }
    }
}
