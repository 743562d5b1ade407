#pragma once

#include "support/EndsInTime.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QString>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// What a user's desktop may hold where the program keeps a file of its own, and the checks that the
// program left it as it was.
namespace desktop_cases {

enum class Thing {
    Fifo,         // a FIFO no program writes to: a reader that waits on it waits for ever
    ZeroDevice,   // a link to /dev/zero: a reader that reads to the end never ends
    HugeFile,     // a regular file of 100 MB
    Nested,       // a regular file of the right kind nested 100,000 levels deep
    LinkToText,   // a link to one of the user's text files
    DanglingLink, // a link that names no file
    Folder,       // a folder of that name
};

inline const QByteArray kUsersText = "Packing list\nreserve: repacked 2026-02-01\nrope, 3 m\n";

// Makes `thing` at `path`; a link's target, where there is one, is `aside`. `nested` is the file of 100,000
// levels. False when it could not be made.
inline bool Make(Thing thing, const QString &path, const QString &aside, const QByteArray &nested)
{
    const QByteArray name = QFile::encodeName(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const auto write = [](const QString &where, const QByteArray &bytes) {
        QFile file(where);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    switch (thing) {
    case Thing::Fifo:
        return mkfifo(name.constData(), 0600) == 0;
    case Thing::ZeroDevice:
        return symlink("/dev/zero", name.constData()) == 0;
    case Thing::HugeFile: {
        // Sparse: 100 MB to anyone who asks, none of it on the disk.
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(100 << 20);
    }
    case Thing::Nested:
        return write(path, nested);
    case Thing::LinkToText:
        return write(aside, kUsersText) &&
               symlink(QFile::encodeName(aside).constData(), name.constData()) == 0;
    case Thing::DanglingLink:
        return symlink(QFile::encodeName(aside).constData(), name.constData()) == 0;
    case Thing::Folder:
        return QDir().mkpath(path);
    }
    return false;
}

// What is at the path, and at the file it names: kind, link, size, time of change and, for a small
// file, its bytes. Equal before and after when nothing was touched.
inline QByteArray Snapshot(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat link {
    };
    if (lstat(name.constData(), &link) != 0)
        return "missing";
    QByteArray shot = QByteArray::number(link.st_mode) + ' ' + QByteArray::number(qint64(link.st_ino));
    if (S_ISLNK(link.st_mode))
        shot += " -> " + QFile::encodeName(QFileInfo(path).symLinkTarget());
    struct stat target {
    };
    if (stat(name.constData(), &target) == 0) {
        shot += ' ' + QByteArray::number(target.st_mode) + ' ' + QByteArray::number(qint64(target.st_size)) +
                ' ' + QByteArray::number(qint64(target.st_mtim.tv_sec)) + '.' +
                QByteArray::number(qint64(target.st_mtim.tv_nsec));
        if (S_ISREG(target.st_mode) && target.st_size < (1 << 20)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                shot += ' ' + file.readAll().toHex();
        }
    }
    return shot;
}

// Whether `work` ended within a second, run so that a call that waits for ever fails the test.
inline bool EndsWithinASecond(std::function<void()> work)
{
    return EndsInTime(std::move(work), std::chrono::seconds(1));
}

} // namespace desktop_cases

Q_DECLARE_METATYPE(desktop_cases::Thing)

namespace desktop_cases {

// One row for each thing a desktop file may be in place of the file, in a column "thing".
inline void AddThingRows()
{
    QTest::addColumn<Thing>("thing");
    QTest::newRow("a FIFO") << Thing::Fifo;
    QTest::newRow("a link to /dev/zero") << Thing::ZeroDevice;
    QTest::newRow("a file of 100 MB") << Thing::HugeFile;
    QTest::newRow("nested 100,000 levels") << Thing::Nested;
    QTest::newRow("a link to the user's text") << Thing::LinkToText;
    QTest::newRow("a link to no file") << Thing::DanglingLink;
    QTest::newRow("a folder") << Thing::Folder;
}

} // namespace desktop_cases
