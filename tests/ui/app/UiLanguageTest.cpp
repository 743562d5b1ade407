#include "shell/UiLanguage.h"

#include <QtTest>

class UiLanguageTest : public QObject
{
    Q_OBJECT
private slots:
    void chooses_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<bool>("english");
        // The lists are what QLocale::system().uiLanguages() gives for these environments.
        const QStringList enUs{"en-US", "en-Latn-US", "en"};
        QTest::newRow("LANG=en_US.UTF-8") << enUs << QByteArray("en_US.UTF-8") << true;
        QTest::newRow("LANGUAGE=en_GB:ru") << QStringList{"en-GB", "en-Latn-GB", "ru", "ru-Cyrl-RU", "ru-RU"}
                                           << QByteArray("ru_RU.UTF-8") << true;
        QTest::newRow("LANGUAGE=ru:en")
            << QStringList{"ru", "ru-Cyrl-RU", "en", "en-US"} << QByteArray("en_US.UTF-8") << false;
        QTest::newRow("LANG=ru_RU.UTF-8")
            << QStringList{"ru-RU", "ru-Cyrl-RU", "ru"} << QByteArray("ru_RU.UTF-8") << false;
        // A language the program has no texts for reads English, unless Russian comes before English.
        QTest::newRow("LANG=de_DE.UTF-8")
            << QStringList{"de-DE", "de-Latn-DE", "de"} << QByteArray("de_DE.UTF-8") << true;
        QTest::newRow("LANG=uk_UA.UTF-8")
            << QStringList{"uk-UA", "uk-Cyrl-UA", "uk"} << QByteArray("uk_UA.UTF-8") << true;
        QTest::newRow("LANGUAGE=fr_FR:en")
            << QStringList{"fr-FR", "fr-Latn-FR", "fr", "en", "en-Latn-US", "en-US"}
            << QByteArray("fr_FR.UTF-8") << true;
        QTest::newRow("LANGUAGE=de:en")
            << QStringList{"de", "de-DE", "en", "en-US"} << QByteArray("de_DE.UTF-8") << true;
        QTest::newRow("LANGUAGE=uk:ru:en")
            << QStringList{"uk", "uk-UA", "ru", "ru-RU", "en", "en-US"} << QByteArray("uk_UA.UTF-8") << false;
        QTest::newRow("LANGUAGE=de:ru")
            << QStringList{"de", "de-DE", "ru", "ru-RU"} << QByteArray("de_DE.UTF-8") << false;
        QTest::newRow("LANG=C") << QStringList{"C"} << QByteArray("C") << false;
        // LANGUAGE is not read where the messages locale is C, as in every program that uses gettext.
        QTest::newRow("LC_ALL=C LANGUAGE=en") << enUs << QByteArray("C") << false;
        QTest::newRow("C.UTF-8") << enUs << QByteArray("C.UTF-8") << false;
        QTest::newRow("POSIX") << enUs << QByteArray("POSIX") << false;
        QTest::newRow("nothing set") << QStringList{"C"} << QByteArray() << false;
    }
    void chooses()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QByteArray, messages);
        QFETCH(bool, english);
        QCOMPARE(ChooseUiLanguage(uiLanguages, messages) == UiLanguage::English, english);
    }

    void parsesTheOption()
    {
        QCOMPARE(ParseUiLanguage(QStringLiteral("ru")), std::optional(UiLanguage::Russian));
        QCOMPARE(ParseUiLanguage(QStringLiteral("en")), std::optional(UiLanguage::English));
        QVERIFY(!ParseUiLanguage(QStringLiteral("de")));
        QVERIFY(!ParseUiLanguage(QStringLiteral("EN")));
        QVERIFY(!ParseUiLanguage(QString()));
    }

    void englishIsEmbedded()
    {
        // The English texts are built into the program, so an English desktop never falls back to Russian
        // for want of a file.
        QVERIFY(QFile::exists(QStringLiteral(":/i18n/tovrila_en.qm")));
    }
};

QTEST_GUILESS_MAIN(UiLanguageTest)
#include "UiLanguageTest.moc"
