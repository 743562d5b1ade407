#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// The icons and type names of a file dialog, told from a file's name alone. Qt's own provider reads the
// first bytes of every file it lists to find its type, and a FIFO with no writer, /proc/kmsg or a device
// would keep that read, and with it the dialog, waiting for good; here no file is ever opened. Folders,
// links and drives are named as Qt names them, which does not open them either.
class FileIconsByName : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

private:
    QMimeDatabase mimeTypes;
};
