#pragma once

#include "order/OrderDetails.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

// The mail to the canopy's maker, which the user's own mail program opens and the user sends: the
// program itself sends nothing.

// «Заказ купола: MODEL SIZE», the model and size as the order details hold them (Windows-1251), an empty
// one left out.
QString MakerMailSubject(const OrderDetails &details);

// A file's name for an attachment, made of the design's: letters, digits, blanks, '-', '_', '.' and
// brackets kept, every other character '_', so that no mail program's way of passing a path (a URL, a
// quoted list) can take it for anything else; "Canopy" when nothing is left. Without the extension.
QString AttachmentBaseName(const QString &designPath);

// A new folder of this user's alone (mode 0700) for the files of one mail: in $XDG_RUNTIME_DIR when that
// is a folder of this user's for this user alone, as Qt takes it, else in the temporary folder. The
// folder is left for the mail program, which may read the files after the program has ended; the
// runtime folder is emptied at the end of the session. Empty when none could be made.
QString MakeMailFolder();

// Which way the mail program was reached.
enum class MailProgram { Portal, XdgEmail, None };

// Opens a new mail with the subject and the files attached: through the desktop's e-mail portal
// (org.freedesktop.portal.Email, the files handed as open descriptors) when one answers on `bus`, else
// through xdg-email found on PATH, started with its arguments as a list. None when neither would take
// it. Waits at most a few seconds for each.
MailProgram ComposeMail(const QDBusConnection &bus, const QString &subject, const QStringList &files);
