#include "shell/MakerMail.h"

#include "order/Cp1251.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QVariantMap>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPortalTimeout = 5000; // ms
constexpr int kXdgEmailTimeout = 20000;

QString Decoded(const std::string &cp1251)
{
    return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

// As Qt takes a runtime folder: this user's, for this user alone.
bool UsableRuntime(const QByteArray &folder)
{
    struct stat info {
    };
    return folder.startsWith('/') && ::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

bool ThroughPortal(const QDBusConnection &bus, const QString &subject, const QStringList &files)
{
    if (!bus.isConnected())
        return false;
    QList<QDBusUnixFileDescriptor> descriptors;
    for (const QString &file : files) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // The descriptor is duplicated for the message; this one is closed at once.
        descriptors.append(QDBusUnixFileDescriptor(fd));
        ::close(fd);
    }
    QVariantMap options;
    options.insert(QStringLiteral("subject"), subject);
    options.insert(QStringLiteral("attachment_fds"), QVariant::fromValue(descriptors));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Email"), QStringLiteral("ComposeEmail"));
    // No window of another program's is named as the parent: the portal places its own dialog, if any.
    call << QString() << options;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeout);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool ThroughXdgEmail(const QString &subject, const QStringList &files)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return false;
    QStringList arguments{QStringLiteral("--subject"), subject};
    for (const QString &file : files)
        arguments << QStringLiteral("--attach") << file;
    QProcess email;
    email.setProgram(program);
    email.setArguments(arguments);
    email.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    email.setStandardOutputFile(QProcess::nullDevice());
    email.start();
    // xdg-email ends once it has handed the mail to the mail program; 3 is its "no program" and 4 its
    // "the program failed".
    return email.waitForFinished(kXdgEmailTimeout) && email.exitStatus() == QProcess::NormalExit &&
           email.exitCode() == 0;
}

} // namespace

QString MakerMailSubject(const OrderDetails &details)
{
    QStringList parts;
    for (const std::string *text : {&details.name, &details.size})
        if (const QString part = Decoded(*text).simplified(); !part.isEmpty())
            parts << part;
    return QCoreApplication::translate("MakerMail", "Заказ купола: %1").arg(parts.join(QLatin1Char(' ')));
}

QString AttachmentBaseName(const QString &designPath)
{
    QString name = QFileInfo(designPath).completeBaseName();
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_' && c != u'.' && c != u'(' &&
            c != u')')
            c = u'_';
    // A name of dots alone or beginning with one would be hidden or name a folder.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.trimmed().isEmpty() ? QStringLiteral("Canopy") : name.trimmed();
}

QString MakeMailFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QByteArrayList bases;
    if (UsableRuntime(runtime))
        bases << runtime;
    bases << QFile::encodeName(QDir::tempPath());
    for (const QByteArray &base : bases) {
        QByteArray name = base + "/tovrila-mail-XXXXXX";
        if (::mkdtemp(name.data()))
            return QFile::decodeName(name);
    }
    return {};
}

MailProgram ComposeMail(const QDBusConnection &bus, const QString &subject, const QStringList &files)
{
    if (ThroughPortal(bus, subject, files))
        return MailProgram::Portal;
    if (ThroughXdgEmail(subject, files))
        return MailProgram::XdgEmail;
    return MailProgram::None;
}
