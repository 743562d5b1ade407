#include "picture/BitmapFile.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

// The same seed gives the same noise on each run, so a failing row can be run again as it was.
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
    // BMP header numbers are little-endian, lowest byte first. The cast to quint8 keeps a byte
    // above 0x7F from being sign-extended over the higher ones.
    const auto u32 = [&](int at) {
        return quint32(quint8(bmp[at])) | quint32(quint8(bmp[at + 1])) << 8 |
               quint32(quint8(bmp[at + 2])) << 16 | quint32(quint8(bmp[at + 3])) << 24;
    };
    const int offset = int(u32(10));
    const int width = int(u32(18));
    const int height = int(u32(22));
    // Rows are padded to four bytes: a width of 3 needs 9 bytes and takes 12, a width of 4 takes
    // exactly 12.
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray flipped = bmp;
    for (int y = 0; y < height; ++y)
        flipped.replace(offset + y * stride, stride, bmp.mid(offset + (height - 1 - y) * stride, stride));
    // Stored as two's complement, lowest byte first: a height of 3 becomes -3, the bytes FD FF FF
    // FF.
    const qint32 negative = -height;
    for (int i = 0; i < 4; ++i)
        flipped[22 + i] = char((quint32(negative) >> (8 * i)) & 0xFF);
    return flipped;
}

constexpr int kRead = static_cast<int>(BitmapFile::Result::Read);
constexpr int kNotHandled = static_cast<int>(BitmapFile::Result::NotHandled);
constexpr int kCutShort = static_cast<int>(BitmapFile::Result::CutShort);

} // namespace

// The palette picture's reader gives, pixel for pixel, what Qt's reader makes of the same file.
class ShippedBitmapTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryPixelAsQtsReaderDoes_data()
    {
        QTest::addColumn<QByteArray>("bmp");
        QTest::addColumn<QImage>("expected");
        QTest::addColumn<int>("result");
        // Widths of every row padding (3 bytes a pixel, rows padded to 4).
        for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(4, 5), QSize(7, 4)}) {
            const QImage image =
                Noise(size.width(), size.height(), quint32(size.width() * 31 + size.height()));
            const QByteArray bmp = AsBmp(image);
            // Byte 28 holds the low byte of the bits per pixel; TopDown counts three bytes a
            // pixel, so it holds only for 24.
            QCOMPARE(bmp.at(28), char(24));
            QTest::addRow("%dx%d bottom up", size.width(), size.height()) << bmp << image << kRead;
            QTest::addRow("%dx%d top down", size.width(), size.height()) << TopDown(bmp) << image << kRead;
        }
        QFile palette(QStringLiteral(":/palette.bmp"));
        QVERIFY(palette.open(QIODevice::ReadOnly));
        const QByteArray shipped = palette.readAll();
        QTest::addRow("the shipped palette")
            << shipped << QImage::fromData(shipped, "BMP").convertToFormat(QImage::Format_RGB32) << kRead;
        // Not read: an indexed picture, and a file that is no BMP.
        const QImage grey = Noise(5, 3, 7)
                                .convertToFormat(QImage::Format_Grayscale8)
                                .convertToFormat(QImage::Format_Indexed8);
        QTest::addRow("8-bit indexed") << AsBmp(grey) << QImage() << kNotHandled;
        // 80 bytes are more than the 54 of the two headers, so the refusal does not come from the
        // length.
        QTest::addRow("no BMP") << QByteArray(80, 'x') << QImage() << kNotHandled;
        // Cut short: no picture rather than rows of whatever memory held.
        QTest::addRow("cut short") << AsBmp(Noise(9, 9, 3)).left(100) << QImage() << kCutShort;
    }

    // In the cut short row, 9 pixels take 28 bytes a line, so 100 bytes less 54 of headers leave
    // 46, under two of the nine lines.
    void readsEveryPixelAsQtsReaderDoes()
    {
        QFETCH(QByteArray, bmp);
        QFETCH(QImage, expected);
        QFETCH(int, result);
        const BitmapFile read = DecodeBitmapFile({bmp.constData(), static_cast<std::size_t>(bmp.size())});
        QCOMPARE(static_cast<int>(read.result), result);
        const RasterSurface &p = read.picture;
        // A width of 0 stands for no picture and becomes a null QImage, equal to the QImage() in
        // the table. Otherwise the QImage only wraps the surface's memory, and copy gives it
        // pixels of its own.
        const QImage image = p.Width() == 0 ? QImage()
                                            : QImage(reinterpret_cast<const uchar *>(p.Bits()), p.Width(),
                                                     p.Height(), p.BytesPerLine(), QImage::Format_RGB32)
                                                  .copy();
        QCOMPARE(image, expected);
    }
};

QTEST_MAIN(ShippedBitmapTest)
#include "ShippedBitmapTest.moc"
