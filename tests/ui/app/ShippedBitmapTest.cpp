#include "app/ProgramIcon.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

QImage Noise(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
    return image;
}

QByteArray AsBmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The same picture with its rows stored top down, as a negative height says.
QByteArray TopDown(QByteArray bmp)
{
    const auto u32 = [&](int at) {
        return quint32(quint8(bmp[at])) | quint32(quint8(bmp[at + 1])) << 8 |
               quint32(quint8(bmp[at + 2])) << 16 | quint32(quint8(bmp[at + 3])) << 24;
    };
    const int offset = int(u32(10));
    const int width = int(u32(18));
    const int height = int(u32(22));
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray flipped = bmp;
    for (int y = 0; y < height; ++y)
        flipped.replace(offset + y * stride, stride, bmp.mid(offset + (height - 1 - y) * stride, stride));
    const qint32 negative = -height;
    for (int i = 0; i < 4; ++i)
        flipped[22 + i] = char((quint32(negative) >> (8 * i)) & 0xFF);
    return flipped;
}

} // namespace

class ShippedBitmapTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryPixelAsQtsReaderDoes_data()
    {
        QTest::addColumn<QByteArray>("bmp");
        QTest::addColumn<QImage>("expected");
        // Widths of every row padding (3 bytes a pixel, rows padded to 4).
        for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(4, 5), QSize(7, 4)}) {
            const QImage image =
                Noise(size.width(), size.height(), quint32(size.width() * 31 + size.height()));
            const QByteArray bmp = AsBmp(image);
            QCOMPARE(bmp.at(28), char(24));
            QTest::addRow("%dx%d bottom up", size.width(), size.height()) << bmp << image;
            QTest::addRow("%dx%d top down", size.width(), size.height()) << TopDown(bmp) << image;
        }
        QFile palette(QStringLiteral(":/palette.bmp"));
        QVERIFY(palette.open(QIODevice::ReadOnly));
        const QByteArray shipped = palette.readAll();
        QTest::addRow("the shipped palette")
            << shipped << QImage::fromData(shipped, "BMP").convertToFormat(QImage::Format_RGB32);
        // Left to Qt's reader: an indexed picture.
        const QImage grey = Noise(5, 3, 7)
                                .convertToFormat(QImage::Format_Grayscale8)
                                .convertToFormat(QImage::Format_Indexed8);
        QTest::addRow("8-bit indexed") << AsBmp(grey) << grey.convertToFormat(QImage::Format_RGB32);
        // Cut short: no picture rather than rows of whatever memory held.
        QTest::addRow("cut short") << AsBmp(Noise(9, 9, 3)).left(100) << QImage();
    }

    void readsEveryPixelAsQtsReaderDoes()
    {
        QFETCH(QByteArray, bmp);
        QFETCH(QImage, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("picture.bmp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bmp);
        file.close();
        const QImage read = ReadShippedBitmap(file.fileName());
        QCOMPARE(read.format(), expected.isNull() ? QImage::Format_Invalid : QImage::Format_RGB32);
        QCOMPARE(read, expected);
    }
};

QTEST_MAIN(ShippedBitmapTest)
#include "ShippedBitmapTest.moc"
