#include "shell/RecentlyUsedXbel.h"
#include "shell/UserFileRead.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <glib.h>
#include <memory>

namespace {

// A promise of the reader broken: the line that says which, then the fuzzer's report of the input.
void Require(bool holds, unsigned line = __builtin_LINE())
{
    if (holds)
        return;
    std::fprintf(stderr, "%s:%u: promise broken\n", __FILE__, line);
    std::abort();
}

struct BookmarksDeleter {
    void operator()(GBookmarkFile *list) const { g_bookmark_file_free(list); }
};
using Bookmarks = std::unique_ptr<GBookmarkFile, BookmarksDeleter>;

// The list GLib reads from the bytes; none when it refuses them.
Bookmarks Loaded(const QByteArray &xbel)
{
    Bookmarks list(g_bookmark_file_new());
    if (!g_bookmark_file_load_from_data(list.get(), xbel.constData(), gsize(xbel.size()), nullptr))
        return nullptr;
    return list;
}

QStringList Uris(GBookmarkFile *list)
{
    gsize count = 0;
    char **uris = g_bookmark_file_get_uris(list, &count);
    QStringList all;
    for (gsize i = 0; i < count; ++i)
        all << QString::fromUtf8(uris[i]);
    g_strfreev(uris);
    return all;
}

const QList<RecentUse> &Uses()
{
    static const QList<RecentUse> uses{{QStringLiteral("/home/skydiver/designs/arcwing.txt"),
                                        QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC)},
                                       {QStringLiteral("/home/skydiver/designs/две крыши.txt"),
                                        QDateTime::fromMSecsSinceEpoch(1767225600123, Qt::UTC)}};
    return uses;
}

constexpr const char *kUseUris[] = {
    "file:///home/skydiver/designs/arcwing.txt",
    "file:///home/skydiver/designs/%D0%B4%D0%B2%D0%B5%20%D0%BA%D1%80%D1%8B%D1%88%D0%B8.txt"};

QString &Scratch()
{
    static QString file;
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QByteArray folder = QDir::tempPath().toUtf8() + "/recently-used-fuzz-XXXXXX";
    Require(g_mkdtemp(folder.data()) != nullptr);
    Scratch() = QString::fromUtf8(folder) + QStringLiteral("/recently-used.xbel");
    return 0;
}

// Any bytes may be the desktop's list. The program's reader takes them as the file's bytes exactly
// within its limit and refuses them beyond it. The list with the designs noted is refused or is a list
// GLib reads, holding every entry the old one held and each design, no larger than the old list and the
// designs' own entries; and a list the program wrote is never refused by it the next time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray xbel(reinterpret_cast<const char *>(data), qsizetype(size));

    {
        QFile file(Scratch());
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(xbel) == xbel.size());
    }
    const UserFile read = ReadUserFile(Scratch(), qint64(size));
    Require(read.state == UserFile::State::Read && read.bytes == xbel);
    if (size > 0) {
        const UserFile over = ReadUserFile(Scratch(), qint64(size) - 1);
        Require(over.state == UserFile::State::Refused && over.bytes.isEmpty());
    }

    const QByteArray updated = WithRecentlyUsedEntries(xbel, Uses());
    if (updated.isEmpty())
        return 0;
    const QByteArray alone = WithRecentlyUsedEntries({}, Uses());
    Require(!alone.isEmpty() && updated.size() <= xbel.size() + alone.size());
    const Bookmarks list = Loaded(updated);
    Require(list != nullptr);
    const QStringList now = Uris(list.get());
    for (const char *uri : kUseUris) {
        Require(now.contains(QString::fromUtf8(uri)));
        Require(g_bookmark_file_has_application(list.get(), uri, "Tovrila", nullptr));
    }
    if (!xbel.trimmed().isEmpty()) {
        const Bookmarks old = Loaded(xbel);
        Require(old != nullptr);
        for (const QString &uri : Uris(old.get()))
            Require(now.contains(uri));
    }
    const QByteArray next = WithRecentlyUsedEntries(updated, Uses());
    Require(!next.isEmpty());
    const Bookmarks nextList = Loaded(next);
    Require(nextList != nullptr && Uris(nextList.get()).size() == now.size());
    return 0;
}
