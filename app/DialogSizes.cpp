#include "app/DialogSizes.h"

#include "shell/ProgramSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QWidget>

namespace {

// The text of the preview's «fit width» action, before Qt's translation gives it the language of the
// interface; Qt's texts are translated by Qt's own file, not the program's.
const char *const kFitWidthText = "Fit width";

// The room on the screen the dialog opens on, less what a window manager's frame takes.
QSize ScreenRoom(const QWidget *owner)
{
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    constexpr int kFrame = 40;
    const QSize room = screen->availableGeometry().size();
    return {std::max(room.width() - kFrame / 2, 1), std::max(room.height() - kFrame, 1)};
}

QString SizeKey(const QString &kind)
{
    return QStringLiteral("dialogs/") + kind + QStringLiteral("Size");
}

} // namespace

void SizeDialog(QDialog &dialog, const QWidget *owner, ProgramSettings &settings, const QString &kind,
                QSize wanted)
{
    const QSize stored = settings.Value(SizeKey(kind)).toSize();
    QSize size = stored.isValid() && !stored.isEmpty() ? stored : wanted;
    size = size.expandedTo(dialog.minimumSizeHint());
    const QSize room = ScreenRoom(owner ? owner : dialog.parentWidget());
    if (room.isValid())
        size = size.boundedTo(room);
    dialog.resize(size);
    QObject::connect(&dialog, &QDialog::finished, &dialog,
                     [&dialog, &settings, kind] { settings.SetValue(SizeKey(kind), dialog.size()); });
}

void SizePrintPreview(QPrintPreviewDialog &preview, ProgramSettings &settings)
{
    SizeDialog(preview, preview.parentWidget(), settings, QStringLiteral("preview"), kPreviewSize);
    // The dialog's own «fit width», so its tool bar shows the mode it is in.
    const QString fitWidth = QCoreApplication::translate("QPrintPreviewDialog", kFitWidthText);
    for (QAction *action : preview.findChildren<QAction *>())
        if (action->text() == fitWidth) {
            action->trigger();
            return;
        }
    if (auto *widget = preview.findChild<QPrintPreviewWidget *>())
        widget->fitToWidth();
}
