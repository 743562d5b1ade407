#include "shell/RecentlyUsedXbel.h"

#include "DesktopFileCases.h"
#include "OtherProgramsXbel.h"
#include "desktopfiles/RecentHelper.h"
#include "disk/DesignDisk.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <ctime>

namespace {

const QString kBookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

const QDateTime kNow = QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5, 250), Qt::UTC);
const QString kNowText = QStringLiteral("2026-03-14T09:30:05.250000Z");

// Each element of a list, with its namespace, attributes and text, as lines; the attributes sorted, so
// lists that differ only in the order of attributes or in indentation give the same lines. Empty when
// the bytes are not well-formed.
QStringList Outline(const QByteArray &bytes)
{
    QStringList lines;
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QStringList attributes;
            for (const QXmlStreamNamespaceDeclaration &d : reader.namespaceDeclarations())
                attributes << QStringLiteral("xmlns:") + d.prefix().toString() + QLatin1Char('=') +
                                  d.namespaceUri().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                attributes << a.qualifiedName().toString() + QLatin1Char('=') + a.value().toString();
            attributes.sort();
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
    return reader.hasError() ? QStringList() : lines;
}

// The lines of the bookmark with the href, from its element to the next bookmark.
QStringList BookmarkLines(const QStringList &outline, const QString &href)
{
    QStringList lines;
    bool in = false;
    for (const QString &line : outline) {
        if (line.startsWith(QStringLiteral("  {}bookmark ")))
            in = line.contains(QStringLiteral("href=") + href + QLatin1Char(' ')) ||
                 line.endsWith(QStringLiteral("href=") + href);
        if (in)
            lines << line;
    }
    return lines;
}

// GLib's own reader of the list, as GNOME's file chooser and file manager read it; loaded from the
// library Qt runs on, so no other package is needed.
class GLibBookmarks
{
public:
    GLibBookmarks() : glib(QStringLiteral("glib-2.0"), 0)
    {
        if (!glib.load())
            return;
        make = reinterpret_cast<void *(*)()>(glib.resolve("g_bookmark_file_new"));
        release = reinterpret_cast<void (*)(void *)>(glib.resolve("g_bookmark_file_free"));
        load = reinterpret_cast<int (*)(void *, const char *, std::size_t, void **)>(
            glib.resolve("g_bookmark_file_load_from_data"));
        hasItem = reinterpret_cast<int (*)(void *, const char *)>(glib.resolve("g_bookmark_file_has_item"));
        size = reinterpret_cast<int (*)(void *)>(glib.resolve("g_bookmark_file_get_size"));
        mimeType = reinterpret_cast<char *(*)(void *, const char *, void **)>(
            glib.resolve("g_bookmark_file_get_mime_type"));
        appInfo = reinterpret_cast<int (*)(void *, const char *, const char *, char **, unsigned *, long *,
                                           void **)>(glib.resolve("g_bookmark_file_get_app_info"));
        free = reinterpret_cast<void (*)(void *)>(glib.resolve("g_free"));
    }
    bool Usable() const { return make && release && load && hasItem && size && mimeType && appInfo && free; }

    struct Entry {
        bool found = false;
        QString mimeType;
        QString exec;
        unsigned count = 0;
        std::time_t stamp = 0;
    };
    // The list's size, and what GLib reads of the entry's Tovrila application; -1 when it does not load.
    int Read(const QByteArray &bytes, const QString &uri, Entry &entry)
    {
        void *file = make();
        int items = -1;
        if (load(file, bytes.constData(), std::size_t(bytes.size()), nullptr)) {
            items = size(file);
            const QByteArray u = uri.toUtf8();
            entry.found = hasItem(file, u.constData());
            if (char *type = mimeType(file, u.constData(), nullptr)) {
                entry.mimeType = QString::fromUtf8(type);
                free(type);
            }
            char *exec = nullptr;
            long stamp = 0;
            if (appInfo(file, u.constData(), "Tovrila", &exec, &entry.count, &stamp, nullptr)) {
                entry.exec = QString::fromUtf8(exec);
                entry.stamp = stamp;
                free(exec);
            }
        }
        release(file);
        return items;
    }

private:
    QLibrary glib;
    void *(*make)() = nullptr;
    void (*release)(void *) = nullptr;
    int (*load)(void *, const char *, std::size_t, void **) = nullptr;
    int (*hasItem)(void *, const char *) = nullptr;
    int (*size)(void *) = nullptr;
    char *(*mimeType)(void *, const char *, void **) = nullptr;
    int (*appInfo)(void *, const char *, const char *, char **, unsigned *, long *, void **) = nullptr;
    void (*free)(void *) = nullptr;
};

// A list of `entries` entries of another program as GLib reads it, without the indentation GLib writes.
QByteArray Packed(int entries)
{
    QByteArray list = "<?xml version=\"1.0\"?><xbel version=\"1.0\" "
                      "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">";
    for (int i = 0; i < entries; ++i)
        list += "<bookmark href=\"file:///home/user/n" + QByteArray::number(i) +
                "\" added=\"2026-01-02T10:00:00Z\" modified=\"2026-01-02T10:00:00Z\" "
                "visited=\"2026-01-02T10:00:00Z\"><info><metadata owner=\"http://freedesktop.org\">"
                "<bookmark:applications><bookmark:application name=\"Notes\" exec=\"notes\" "
                "modified=\"2026-01-02T10:00:00Z\" count=\"1\"/></bookmark:applications></metadata></info>"
                "</bookmark>";
    return list + "</xbel>";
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

// The desktop's list of recently used files: a design saved or opened is noted in it the way GLib notes
// a file, and every other entry stays.
class RecentlyUsedXbelTest : public QObject
{
    Q_OBJECT

private slots:
    void aNewListHoldsTheDesignAsGLibReadsIt()
    {
        const QString path = QStringLiteral("/home/user/Купола/arc wing.txt");
        const QString uri =
            QStringLiteral("file:///home/user/%D0%9A%D1%83%D0%BF%D0%BE%D0%BB%D0%B0/arc%20wing.txt");
        const QByteArray list = WithRecentlyUsedEntry({}, path, kNow);
        QCOMPARE(Outline(list),
                 (QStringList{"{}xbel version=1.0 xmlns:bookmark=" + kBookmarkNs + " xmlns:mime=" + kMimeNs,
                              "  {}bookmark added=" + kNowText + " href=" + uri + " modified=" + kNowText +
                                  " visited=" + kNowText,
                              "    {}info ", "      {}metadata owner=http://freedesktop.org",
                              "        {" + kMimeNs + "}mime-type type=application/x-tovrila-design",
                              "        {" + kBookmarkNs + "}applications ",
                              "          {" + kBookmarkNs +
                                  "}application count=1 exec='tovrila %u' modified=" + kNowText +
                                  " name=Tovrila"}));
        QVERIFY(list.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

        GLibBookmarks glib;
        if (!glib.Usable())
            QSKIP("GLib's bookmark reader is not there to be loaded");
        GLibBookmarks::Entry entry;
        QCOMPARE(glib.Read(list, uri, entry), 1);
        QVERIFY(entry.found);
        QCOMPARE(entry.mimeType, QStringLiteral("application/x-tovrila-design"));
        // GLib gives the command line with the file's URI in place of %u.
        QCOMPARE(entry.exec, QStringLiteral("tovrila ") + uri);
        QCOMPARE(entry.count, 1u);
        QCOMPARE(entry.stamp, std::time_t(kNow.toSecsSinceEpoch()));
    }

    void anotherProgramsEntriesStayAndTheDesignsEntryIsRenewed()
    {
        const QStringList before = Outline(kOtherPrograms);
        const QString notes = QStringLiteral("file:///home/user/notes/packing%20list.txt");
        const QString arc = QStringLiteral("file:///home/user/wings/arc.txt");
        QVERIFY(!before.isEmpty());

        const QByteArray once =
            WithRecentlyUsedEntry(kOtherPrograms, QStringLiteral("/home/user/wings/arc.txt"), kNow);
        const QStringList after = Outline(once);
        QVERIFY(!after.isEmpty());
        // The other program's entry, its title and groups included, is as it was. (The comment between
        // the entries goes, as it does whenever GLib writes the list.)
        QCOMPARE(BookmarkLines(after, notes), BookmarkLines(before, notes));
        // The design's entry keeps the time it was added and the other program's use of it; its times of
        // change and visit are now, its type the design's, and the program's use is counted once more. GLib
        // writes a time of whole seconds without the fraction.
        QCOMPARE(BookmarkLines(after, arc),
                 (QStringList{"  {}bookmark added=2026-02-01T08:00:00Z href=" + arc +
                                  " modified=" + kNowText + " visited=" + kNowText,
                              "    {}info ", "      {}metadata owner=http://freedesktop.org",
                              "        {" + kMimeNs + "}mime-type type=application/x-tovrila-design",
                              "        {" + kBookmarkNs + "}applications ",
                              "          {" + kBookmarkNs +
                                  "}application count=1 exec='gnome-text-editor %u' "
                                  "modified=2026-02-01T08:00:00Z name=Text Editor",
                              "          {" + kBookmarkNs +
                                  "}application count=3 exec='tovrila %u' modified=" + kNowText +
                                  " name=Tovrila"}));

        // A design new to the list comes after the entries there were.
        const QByteArray twice =
            WithRecentlyUsedEntry(once, QStringLiteral("/home/user/wings/brisa.txt"), kNow);
        const QStringList third =
            BookmarkLines(Outline(twice), QStringLiteral("file:///home/user/wings/brisa.txt"));
        QCOMPARE(third.size(), 6);
        QVERIFY(Outline(twice).indexOf(third.first()) >
                Outline(twice).indexOf(BookmarkLines(after, arc).first()));

        GLibBookmarks glib;
        if (!glib.Usable())
            QSKIP("GLib's bookmark reader is not there to be loaded");
        GLibBookmarks::Entry entry;
        QCOMPARE(glib.Read(twice, arc, entry), 3);
        QCOMPARE(entry.count, 3u);
        QCOMPARE(entry.mimeType, QStringLiteral("application/x-tovrila-design"));
    }

    void whatIsNoSuchListIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cut short") << kOtherPrograms.left(kOtherPrograms.size() / 2);
        QTest::newRow("not XML") << QByteArray("\x01\x02 recently used\n");
        QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?><bookmarks/>");
        // Its applications are no bookmark applications then, and would be lost.
        QTest::newRow("its prefix bound elsewhere")
            << QByteArray(kOtherPrograms)
                   .replace("xmlns:bookmark=\"http://www.freedesktop.org/standards/"
                            "desktop-bookmarks\"",
                            "xmlns:bookmark=\"urn:other\"");
        // GLib would drop the entry, since no program registered it.
        QTest::newRow("an entry of no program") << QByteArray(
            "<?xml version=\"1.0\"?><xbel version=\"1.0\"><bookmark href=\"file:///home/user/a.txt\" "
            "added=\"2026-01-02T10:00:00Z\" modified=\"2026-01-02T10:00:00Z\" "
            "visited=\"2026-01-02T10:00:00Z\"/></xbel>");
        // GLib would write the entry without its one program, and the list it wrote would then hold an
        // entry of no program: refused from then on.
        QTest::newRow("an entry its one program registered no times") << QByteArray(
            "<?xml version=\"1.0\"?><xbel version=\"1.0\" "
            "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">"
            "<bookmark href=\"file:///home/user/a.txt\" added=\"2026-01-02T10:00:00Z\" "
            "modified=\"2026-01-02T10:00:00Z\" visited=\"2026-01-02T10:00:00Z\"><info><metadata "
            "owner=\"http://freedesktop.org\"><bookmark:applications><bookmark:application name=\"Editor\" "
            "exec=\"&apos;editor %u&apos;\" modified=\"2026-01-02T10:00:00Z\" count=\"0\"/>"
            "</bookmark:applications></metadata></info></bookmark></xbel>");
        // Written back by GLib, the list would be larger by more than the design's entry.
        QTest::newRow("packed tighter than GLib writes it") << Packed(40);
    }
    void whatIsNoSuchListIsLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(WithRecentlyUsedEntry(bytes, QStringLiteral("/home/user/arc.txt"), kNow).isEmpty());
    }

    void theListOnDiskIsReplacedWholeOrLeftAsItWas_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("written");
        QTest::newRow("no list yet, nor its folder") << QByteArray() << true;
        QTest::newRow("another program's list") << kOtherPrograms << true;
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
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kOtherPrograms) == kOtherPrograms.size());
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
                 BookmarkLines(Outline(kOtherPrograms),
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

    // Noting the same design again renews its entry in place: the list keeps its size however often
    // the design is saved, and a new design adds its own entry only.
    void theListGrowsByTheProgramsOwnEntriesOnly()
    {
        QByteArray list =
            WithRecentlyUsedEntry(kOtherPrograms, QStringLiteral("/home/user/wings/brisa.txt"), kNow);
        QVERIFY(!list.isEmpty());
        const qsizetype once = list.size();
        for (int i = 0; i < 20; ++i) {
            list = WithRecentlyUsedEntry(list, QStringLiteral("/home/user/wings/brisa.txt"), kNow.addSecs(i));
            QVERIFY(!list.isEmpty());
        }
        // The count of uses may take a digit more.
        QVERIFY2(list.size() <= once + 1,
                 QByteArray::number(list.size()) + " after " + QByteArray::number(once));
        const QByteArray alone =
            WithRecentlyUsedEntry({}, QStringLiteral("/home/user/wings/cirro.txt"), kNow);
        const QByteArray more =
            WithRecentlyUsedEntry(list, QStringLiteral("/home/user/wings/cirro.txt"), kNow);
        QVERIFY(more.size() > list.size() && more.size() <= list.size() + alone.size());
    }
};

QTEST_MAIN(RecentlyUsedXbelTest)
#include "RecentlyUsedXbelTest.moc"
