#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The language the program speaks to the user. Russian is the program's own; the files it writes are
// the same bytes in either.
enum class UiLanguage { Russian, English };

// Russian when the user's languages (most wanted first, as QLocale::uiLanguages gives them) name Russian
// before English; English when they name English first, or neither (only languages the program has no
// texts for). A messages locale of C or POSIX, or none set, gives Russian whatever the list says, as
// gettext ignores LANGUAGE there.
UiLanguage ChooseUiLanguage(const QStringList &uiLanguages, const QByteArray &messagesLocale);

// The language of this user's desktop: the system locale's languages and the effective LC_MESSAGES.
UiLanguage SystemUiLanguage();

// "ru" or "en", as --lang takes them; nothing for any other word.
std::optional<UiLanguage> ParseUiLanguage(const QString &name);

// Loads the program's texts and Qt's own for the language. Until an application object exists the
// texts are served by UiText; InstallUiTranslations hands them to the application once it does.
// Without a language loaded before, InstallUiTranslations loads the desktop's.
void LoadUiTranslations(UiLanguage language);
void InstallUiTranslations();
UiLanguage LoadedUiLanguage();
// Whether Qt's own Russian texts were found and loaded.
bool QtTranslationLoaded();

// A text of the program in the loaded language, for code that runs without the application object or
// beside one that has no translation installed (the command line's help and messages, the words for
// what the core reports). Sources are marked with QT_TRANSLATE_NOOP so that lupdate finds them.
QString UiText(const char *context, const char *source);
