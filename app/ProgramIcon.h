#pragma once

#include <QIcon>
#include <QString>

// The program's icon drawn as ":/icons/<stem>-<size>.png" in each size it ships. A size is decoded only
// when the platform asks for it, so an icon costs nothing until a window shows it.
QIcon ProgramIcon(const QString &stem);
