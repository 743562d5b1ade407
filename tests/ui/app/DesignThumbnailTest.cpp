#include "picture/DesignThumbnail.h"

#include "disk/DesignDisk.h"
#include "model/CanopyDesign.h"
#include "picture/DesignPicture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// A nine-cell design with panels of four colours beside white ones, so a thumbnail's smoothing mixes
// colours, the black outlines and the transparent ground at every edge.
const char kDesign[] =
    "9-cell canopy\r\nName: \r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n  Top:\r\n"
    "1T: RED\r\n2T: RED\r\n5T: KGR\r\n6T: NBL\r\n7B: YEL\r\n8B: RED\r\n 3R: NBL\r\n"
    "1S: KGR\r\nSL: YEL\r\n";

// The thumbnail as Qt's own scaling makes it from the same picture: enlarged by the smallest whole
// scale at least `size` long, then smoothed down to fit `size`, premultiplied while it is smoothed.
QImage QtThumbnail(const CCanopyDesign &design, int size)
{
    const CanopyCutout cutout = CutOutCanopy(design.Surface());
    const QImage area = QImage(reinterpret_cast<const uchar *>(cutout.pixels.data()), cutout.width,
                               cutout.height, cutout.width * 4, QImage::Format_ARGB32)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int longer = std::max(cutout.width, cutout.height);
    const int scale = (size + longer - 1) / longer;
    QImage thumbnail = area.scaled(area.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (std::max(thumbnail.width(), thumbnail.height()) != size)
        thumbnail = thumbnail.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return std::move(thumbnail).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class DesignThumbnailTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    CCanopyDesign design;

private slots:
    void initTestCase()
    {
        QFile palette(QStringLiteral(":/palette.bmp"));
        QVERIFY(palette.open(QIODevice::ReadOnly));
        const QByteArray bmp = palette.readAll();
        QVERIFY(design.SetPalettePicture(
            std::string_view(bmp.constData(), static_cast<std::size_t>(bmp.size()))));
        const QString path = folder.filePath(QStringLiteral("nine.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDesign);
        file.close();
        DesignDisk disk;
        QVERIFY(!design.OpenFile(disk, QFile::encodeName(path).toStdString()));
    }

    // Sizes below, at and above each whole scale, the smallest, odd ones, and the largest allowed.
    void sameAsQtSmoothScaling_data()
    {
        QTest::addColumn<int>("size");
        for (const int size :
             {1,   2,    7,    32,   48,   64,   100,  128,  255,  256,  512,  540,  541,  542, 543,
              600, 1000, 1024, 1083, 1084, 1085, 1500, 2048, 2500, 3000, 3253, 3794, 4095, 4096})
            QTest::addRow("%d", size) << size;
    }
    void sameAsQtSmoothScaling()
    {
        QFETCH(int, size);
        const std::string png =
            DesignThumbnailPng(design.Surface(), design.ShownKind(), design.Canopies(), size);
        QVERIFY(!png.empty());
        QImage made;
        QVERIFY(made.loadFromData(reinterpret_cast<const uchar *>(png.data()), static_cast<int>(png.size()),
                                  "PNG"));
        made = made.convertToFormat(QImage::Format_ARGB32);
        const QImage expected = QtThumbnail(design, size);
        QCOMPARE(made.size(), expected.size());
        QCOMPARE(std::max(made.width(), made.height()), size);
        int differing = 0;
        QPoint first;
        for (int y = 0; y < made.height(); ++y)
            for (int x = 0; x < made.width(); ++x)
                if (made.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3): %4, not %5")
                                .arg(differing)
                                .arg(first.x())
                                .arg(first.y())
                                .arg(made.pixel(first), 8, 16)
                                .arg(expected.pixel(first), 8, 16)));
    }
};

QTEST_GUILESS_MAIN(DesignThumbnailTest)
#include "DesignThumbnailTest.moc"
