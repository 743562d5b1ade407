// Qt's translations are a recommendation of the package, not a dependency: without them the program
// still starts in either language, its own texts translated as ever, and only Qt's own texts (the
// standard buttons, the file and print dialogs) stay in Qt's built-in English. Built twice: once with a
// qt.conf that points Qt's translations to an empty folder, as on a machine without
// qt6-translations-l10n, and once as installed, where the Russian interface has Qt's texts in Russian.

#include "shell/UiLanguage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>

class QtTranslationsOptionalTest : public QObject
{
    Q_OBJECT

private:
    static QString CancelText()
    {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
    }

private slots:
    void initTestCase()
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        const bool present = QFileInfo::exists(folder + QStringLiteral("/qtbase_ru.qm"));
#if TOVRILA_QT_TRANSLATIONS
        if (!present)
            QSKIP("Qt's Russian translation is not installed here (qt6-translations-l10n)");
#else
        // The qt.conf of this test must have taken: otherwise it would test nothing.
        QCOMPARE(QFileInfo(folder).fileName(), QStringLiteral("no-qt-translations"));
        QVERIFY(!present);
#endif
    }

    void programSpeaksItsLanguage_data()
    {
        QTest::addColumn<UiLanguage>("language");
        QTest::addColumn<QString>("programText");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<bool>("qtLoaded");
        const QString russian =
            QStringLiteral("процесс, который делал его файлы, завершился, не закончив их");
        const QString english = QStringLiteral("the process making its files ended before it finished them");
#if TOVRILA_QT_TRANSLATIONS
        QTest::newRow("Russian, Qt's texts Russian")
            << UiLanguage::Russian << russian << QStringLiteral("Отмена") << true;
#else
        QTest::newRow("Russian, Qt's texts English")
            << UiLanguage::Russian << russian << QStringLiteral("Cancel") << false;
#endif
        QTest::newRow("English") << UiLanguage::English << english << QStringLiteral("Cancel") << false;
    }

    void programSpeaksItsLanguage()
    {
        QFETCH(UiLanguage, language);
        QFETCH(QString, programText);
        QFETCH(QString, cancel);
        QFETCH(bool, qtLoaded);
        LoadUiTranslations(language);
        InstallUiTranslations();
        QCOMPARE(LoadedUiLanguage(), language);
        QCOMPARE(QtTranslationLoaded(), qtLoaded);
        QCOMPARE(UiText("CommandLine", "процесс, который делал его файлы, завершился, не закончив их"),
                 programText);
        QCOMPARE(CancelText(), cancel);
    }
};

QTEST_MAIN(QtTranslationsOptionalTest)
#include "QtTranslationsOptionalTest.moc"
