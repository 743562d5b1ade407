#pragma once

#include "engine/CanopySet.h"
#include "order/OrderDetails.h"

#include <QString>

#include <string>

class QSaveFile;

// Writes the bytes of a design through `file` (a QSaveFile of the chosen path, not yet open) and puts
// them in place of the old file only when every byte reached the disk. Returns an empty string then;
// otherwise the reason for the error box, and the old file is left byte for byte as it was.
QString SaveDesignFile(QSaveFile &file, const std::string &bytes);

// Reads the design file at `path` into `details` and the panels of its kind, straight from the file a
// block at a time. Only a regular file is read, and it is opened without waiting, so a device, a FIFO
// or a folder of that name is refused before a byte is taken. Returns an empty string and sets `kind`
// when the file was a design; otherwise the reason for the error box, with nothing changed.
QString OpenDesignFile(const QString &path, OrderDetails &details, CCanopySet &canopies, CanopyKind &kind);

// Removes what saves into `path` killed before their rename left beside it, and nothing else.
void RemoveLeftSaves(const QString &path);
