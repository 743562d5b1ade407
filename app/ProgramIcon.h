#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// A picture the program ships, read as the format it is in (e.g. "png"): left to find the format
// itself, Qt would load every image plugin installed to ask it.
QImage ReadShippedImage(const QString &path, const char *format);

// The program's icon drawn as ":/icons/<stem>-<size>.png" in each size it ships. A size is decoded only
// when the platform asks for it, so an icon costs nothing until a window shows it.
QIcon ProgramIcon(const QString &stem);

// The application's style, with the arrow of a menu bar that does not fit decoded only when it is
// shown: Qt decodes it for every menu bar it makes, and ours always fits.
class QStyle;
QStyle *LazyIconStyle();
