#pragma once

#include <QSize>
#include <QString>

class ProgramSettings;
class QDialog;
class QPrintPreviewDialog;
class QWidget;

// The file dialogs and the print preview open large enough to read their columns and the page, and at
// the size the user last gave them: each kind's size is kept in the settings, for this run and the next.
// A size is never larger than the screen the dialog opens on.

// Sizes `dialog` (a file dialog, or the preview) as `kind` was last left, else at `wanted`, both within
// the screen over `owner`; the size it is left at is kept once it closes.
void SizeDialog(QDialog &dialog, const QWidget *owner, ProgramSettings &settings, const QString &kind,
                QSize wanted);

// The preview at «fit width» on a window of at least 900 x 700 pixels, or the screen's size.
void SizePrintPreview(QPrintPreviewDialog &preview, ProgramSettings &settings);

// The smallest sizes the dialogs open at where the screen has room.
inline constexpr QSize kFileDialogSize{900, 600};
inline constexpr QSize kPreviewSize{900, 700};
