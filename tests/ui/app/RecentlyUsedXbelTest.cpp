#include "shell/RecentlyUsedXbel.h"

#include "DesktopFileCases.h"
#include "desktopfiles/RecentHelper.h"
#include "disk/DesignDisk.h"
#include "support/OtherProgramsXbel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// The list as another program left it.
const QByteArray kOtherProgramsList = QByteArray::fromStdString(kOtherPrograms);

const QDateTime kNow = QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5, 250), Qt::UTC);

// Each element of a list, with its namespace, attributes and text, as lines; the attributes sorted, so
// lists that differ only in the order of attributes or in indentation give the same lines. Empty when
// the bytes are not well-formed.
QStringList Outline(const QByteArray &bytes)
{
    QStringList lines;
    QXmlStreamReader reader(bytes);
    // Number of elements open. Each adds two spaces of indent, so an element that moved to another
    // parent gives a different line.
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QStringList attributes;
            // The reader hands out namespace declarations apart from the attributes; they are
            // added here so that a missing or changed one shows in the outline.
            for (const QXmlStreamNamespaceDeclaration &d : reader.namespaceDeclarations())
                attributes << QStringLiteral("xmlns:") + d.prefix().toString() + QLatin1Char('=') +
                                  d.namespaceUri().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                attributes << a.qualifiedName().toString() + QLatin1Char('=') + a.value().toString();
            attributes.sort();
            // An element without attributes gives a line that ends in a space, which is why the
            // expected lines read "{}info " and "applications ".
            lines << QString(depth * 2, QLatin1Char(' ')) + QLatin1Char('{') +
                         reader.namespaceUri().toString() + QLatin1Char('}') + reader.name().toString() +
                         QLatin1Char(' ') + attributes.join(QLatin1Char(' '));
            ++depth;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                lines << QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("text ") +
                             reader.text().toString();
            break;
        case QXmlStreamReader::Comment:
            lines << QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("comment ") +
                         reader.text().toString();
            break;
        default:
            break;
        }
    }
    // An error may come after many good lines, as in a list cut short, so the lines gathered so
    // far are dropped.
    return reader.hasError() ? QStringList() : lines;
}

// The lines of the bookmark with the href, from its element to the next bookmark.
QStringList BookmarkLines(const QStringList &outline, const QString &href)
{
    QStringList lines;
    bool in = false;
    for (const QString &line : outline) {
        // Two spaces of indent mean a child of the root. The href must be followed by a space or
        // end the line, so arc.txt does not match arc.txt.bak. Only the next bookmark line ends
        // the run, so a comment standing between two bookmarks counts with the first.
        if (line.startsWith(QStringLiteral("  {}bookmark ")))
            in = line.contains(QStringLiteral("href=") + href + QLatin1Char(' ')) ||
                 line.endsWith(QStringLiteral("href=") + href);
        if (in)
            lines << line;
    }
    return lines;
}

// A list nested 100,000 levels deep inside an entry.
QByteArray NestedList()
{
    QByteArray list =
        "<?xml version=\"1.0\"?><xbel version=\"1.0\"><bookmark href=\"file:///home/user/a.txt\">";
    list += QByteArray("<info>").repeated(100000);
    list += QByteArray("</info>").repeated(100000);
    return list + "</bookmark></xbel>";
}

// Runs AddToRecentlyUsed with the list in `folder`, as a run would with $XDG_DATA_HOME there; false when
// it did not end within a second.
bool AddWithin(const QString &folder, const QString &design)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
    const bool ended = desktop_cases::EndsWithinASecond([design] {
        DesignDisk disk;
        AddToRecentlyUsed(disk, design);
    });
    qputenv("XDG_DATA_HOME", saved);
    return ended;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

// The desktop's list of recently used files on the disk, as the window hands its designs to it: a design
// saved or opened is noted there, every other entry stays, and what is no list is left alone. (The
// list's bytes are tested with desktopfiles/, in desktop_files_tests.)
class RecentlyUsedXbelTest : public QObject
{
    Q_OBJECT

private slots:
    // The list holds a design by its absolute path without "." or ".." parts, as the file system's bytes.
    void aDesignIsNotedByItsCleanAbsolutePath()
    {
        const RecentlyUsedEntry relative =
            ToRecentlyUsedEntry({QStringLiteral("wings/../arc wing.txt"), kNow});
        QCOMPARE(QByteArray::fromStdString(relative.path),
                 QFile::encodeName(QDir::cleanPath(QDir::currentPath() + QStringLiteral("/arc wing.txt"))));
        QCOMPARE(relative.msecs, kNow.toMSecsSinceEpoch());
        const RecentlyUsedEntry unclean =
            ToRecentlyUsedEntry({QStringLiteral("/home//user/./Купола/../Купол.txt"), kNow.addMSecs(-1)});
        QCOMPARE(QByteArray::fromStdString(unclean.path), QByteArray("/home/user/Купол.txt"));
        QCOMPARE(unclean.msecs, kNow.toMSecsSinceEpoch() - 1);
    }

    void theListOnDiskIsReplacedWholeOrLeftAsItWas_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("written");
        QTest::newRow("no list yet, nor its folder") << QByteArray() << true;
        QTest::newRow("another program's list") << kOtherProgramsList << true;
        QTest::newRow("a broken list") << QByteArray("<xbel><bookmark") << false;
    }
    void theListOnDiskIsReplacedWholeOrLeftAsItWas()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, written);
        QTemporaryDir data;
        const QString folder = data.filePath(QStringLiteral("share"));
        const QString list = folder + QStringLiteral("/recently-used.xbel");
        if (!before.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        }
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
        DesignDisk disk;
        AddToRecentlyUsed(disk, data.filePath(QStringLiteral("wing.txt")));
        qputenv("XDG_DATA_HOME", saved);

        QFile file(list);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        if (!written) {
            QCOMPARE(after, before);
            return;
        }
        const QString uri =
            QUrl::fromLocalFile(data.filePath(QStringLiteral("wing.txt"))).toString(QUrl::FullyEncoded);
        QCOMPARE(BookmarkLines(Outline(after), uri).size(), 6);
        if (!before.isEmpty())
            QCOMPARE(
                BookmarkLines(Outline(after), QStringLiteral("file:///home/user/notes/packing%20list.txt")),
                BookmarkLines(Outline(before), QStringLiteral("file:///home/user/notes/packing%20list.txt")));
        // Nothing but the list is left in its folder.
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{QStringLiteral("recently-used.xbel")});
    }

    void whatIsNoListOnTheDiskIsLeftUntouched_data() { desktop_cases::AddThingRows(); }
    void whatIsNoListOnTheDiskIsLeftUntouched()
    {
        QFETCH(desktop_cases::Thing, thing);
        QTemporaryDir data;
        const QString folder = data.filePath(QStringLiteral("share"));
        const QString list = folder + QStringLiteral("/recently-used.xbel");
        const QString aside = data.filePath(QStringLiteral("notes.txt"));
        QVERIFY(desktop_cases::Make(thing, list, aside, NestedList()));
        const QByteArray before = desktop_cases::Snapshot(list);
        const QByteArray asideBefore = desktop_cases::Snapshot(aside);

        QVERIFY(AddWithin(folder, data.filePath(QStringLiteral("wing.txt"))));
        QCOMPARE(desktop_cases::Snapshot(list), before);
        QCOMPARE(desktop_cases::Snapshot(aside), asideBefore);
        // No temporary or other file was made beside it.
        QCOMPARE(
            QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
            QStringList{QStringLiteral("recently-used.xbel")});
    }

    // A list kept elsewhere through a link is written where the link points, the link kept.
    void aLinkToAListIsWrittenThrough()
    {
        QTemporaryDir data;
        const QString folder = data.filePath(QStringLiteral("share"));
        const QString list = folder + QStringLiteral("/recently-used.xbel");
        const QString kept = data.filePath(QStringLiteral("dotfiles/recently-used.xbel"));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(QFileInfo(kept).absolutePath()));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly) &&
                file.write(kOtherProgramsList) == kOtherProgramsList.size());
        file.close();
        QVERIFY(QFile::link(kept, list));

        const QString wing = data.filePath(QStringLiteral("wing.txt"));
        QVERIFY(AddWithin(folder, wing));
        QCOMPARE(QFileInfo(list).symLinkTarget(), kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        QCOMPARE(BookmarkLines(Outline(after), QUrl::fromLocalFile(wing).toString(QUrl::FullyEncoded)).size(),
                 6);
        QCOMPARE(BookmarkLines(Outline(after), QStringLiteral("file:///home/user/notes/packing%20list.txt")),
                 BookmarkLines(Outline(kOtherProgramsList),
                               QStringLiteral("file:///home/user/notes/packing%20list.txt")));
    }

    // The window's designs reach the list through tovrila-recent, and through the program itself where
    // no helper takes them; a helper that took them is trusted with them.
    void designsReachTheListThroughTheHelperOrElseThroughTheProgram_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("written");
        QTest::newRow("the helper") << QStringLiteral(TOVRILA_RECENT_HELPER) << QByteArray() << true;
        QTest::newRow("no helper there") << QString() << QByteArray() << true;
        QTest::newRow("a helper that cannot start") << QString() << QByteArray("exit 0") << true;
        QTest::newRow("a helper that takes no such arguments")
            << QString() << QByteArray("#!/bin/sh\nexit 64") << true;
        QTest::newRow("a helper that says it noted them")
            << QString() << QByteArray("#!/bin/sh\nexit 0") << false;
    }
    void designsReachTheListThroughTheHelperOrElseThroughTheProgram()
    {
        QFETCH(QString, helper);
        QFETCH(QByteArray, script);
        QFETCH(bool, written);
        QTemporaryDir data;
        const QString folder = data.filePath(QStringLiteral("share"));
        if (helper.isEmpty()) {
            helper = data.filePath(QStringLiteral("tovrila-recent"));
            if (!script.isEmpty()) {
                QFile file(helper);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(script) == script.size());
                // Executable only where it is a script.
                if (script.startsWith("#!"))
                    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            }
        }
        const QString wing = data.filePath(QStringLiteral("wing one.txt"));
        const QList<RecentUse> uses{{wing, kNow},
                                    {data.filePath(QStringLiteral("-arc \"2\"\n.txt")), kNow.addSecs(1)}};
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
        RecentHelper recent(QFile::encodeName(helper).toStdString());
        DesignDisk disk;
        AddToRecentlyUsed(recent, disk, uses);
        qputenv("XDG_DATA_HOME", saved);
        QCOMPARE(ReadAll(folder + QStringLiteral("/recently-used.xbel")),
                 written ? WithRecentlyUsedEntries({}, uses) : QByteArray("(none)"));
    }
};

QTEST_MAIN(RecentlyUsedXbelTest)
#include "RecentlyUsedXbelTest.moc"
