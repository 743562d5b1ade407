#include "shell/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace {

struct LoadedTexts {
    UiLanguage language = UiLanguage::Russian;
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
    bool loaded = false;
    bool installed = false;
};

LoadedTexts &Texts()
{
    static LoadedTexts texts;
    return texts;
}

bool IsCLocale(const QByteArray &locale)
{
    return locale.isEmpty() || locale == "C" || locale == "POSIX" || locale.startsWith("C.");
}

} // namespace

UiLanguage ChooseUiLanguage(const QStringList &uiLanguages, const QByteArray &messagesLocale)
{
    if (IsCLocale(messagesLocale))
        return UiLanguage::Russian;
    for (const QString &tag : uiLanguages) {
        const QString language =
            tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (language == QLatin1String("ru"))
            return UiLanguage::Russian;
        if (language == QLatin1String("en"))
            return UiLanguage::English;
    }
    // Only languages the program has no texts for: English is the one most of their speakers read.
    return UiLanguage::English;
}

UiLanguage SystemUiLanguage()
{
    // The effective messages locale, as the C library picks it.
    QByteArray messages;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value) {
            messages = value;
            break;
        }
    }
    return ChooseUiLanguage(QLocale::system().uiLanguages(), messages);
}

std::optional<UiLanguage> ParseUiLanguage(const QString &name)
{
    if (name == QLatin1String("ru"))
        return UiLanguage::Russian;
    if (name == QLatin1String("en"))
        return UiLanguage::English;
    return std::nullopt;
}

void LoadUiTranslations(UiLanguage language)
{
    LoadedTexts &texts = Texts();
    texts.language = language;
    texts.program.reset();
    texts.qt.reset();
    texts.installed = false;
    texts.loaded = true;
    if (language == UiLanguage::English) {
        // The program's texts are written in Russian; English comes from its translation. Qt's own texts
        // are English already.
        auto program = std::make_unique<QTranslator>();
        if (program->load(QStringLiteral(":/i18n/tovrila_en.qm")))
            texts.program = std::move(program);
    } else {
        // Qt's standard buttons and its file and print dialogs speak Russian with the program. Without
        // the translation installed they stay English.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            texts.qt = std::move(qt);
    }
}

void InstallUiTranslations()
{
    LoadedTexts &texts = Texts();
    if (!texts.loaded)
        LoadUiTranslations(SystemUiLanguage());
    if (texts.installed || !QCoreApplication::instance())
        return;
    for (QTranslator *translator : {texts.program.get(), texts.qt.get()})
        if (translator)
            QCoreApplication::installTranslator(translator);
    texts.installed = true;
}

UiLanguage LoadedUiLanguage()
{
    return Texts().language;
}

QString UiText(const char *context, const char *source)
{
    // Straight from the loaded translation, so a process whose application object has none installed
    // speaks the language too.
    const LoadedTexts &texts = Texts();
    if (texts.program) {
        const QString text = texts.program->translate(context, source);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}

bool QtTranslationLoaded()
{
    return Texts().qt != nullptr;
}
