// A platform theme that names no key for any standard command, as some desktops' themes leave them:
// QKeySequence::keyBindings gives nothing under it, Quit and Open included.
#include <qpa/qplatformtheme.h>
#include <qpa/qplatformthemeplugin.h>

class EmptyKeysTheme : public QPlatformTheme
{
public:
    QList<QKeySequence> keyBindings(QKeySequence::StandardKey) const override { return {}; }
};

class EmptyKeysThemePlugin : public QPlatformThemePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformThemeFactoryInterface_iid FILE "EmptyKeysTheme.json")

public:
    QPlatformTheme *create(const QString &key, const QStringList &) override
    {
        return key == QLatin1String("tovrila-empty-keys") ? new EmptyKeysTheme : nullptr;
    }
};

#include "EmptyKeysTheme.moc"
