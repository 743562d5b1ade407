#include "shell/ProgramSettings.h"

ProgramSettings::ProgramSettings()
    : settings(QStringLiteral("tovrila"), QStringLiteral("tovrila")),
      usable(settings.status() == QSettings::NoError)
{
}

QVariant ProgramSettings::Value(QAnyStringView key) const
{
    return usable ? settings.value(key) : QVariant();
}

void ProgramSettings::SetValue(QAnyStringView key, const QVariant &value)
{
    if (!usable)
        return;
    settings.setValue(key, value);
    settings.sync();
}
