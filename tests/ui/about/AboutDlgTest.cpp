/*
 * Opens the about box for real and checks its texts, the ways it ends and its layout in pixels.
 * Child widgets are looked up by object name, where "1" is the OK button.
 */
#include "app/AboutDlg.h"

#include "about/AboutTexts.h"

#include <QPushButton>
#include <QTest>

#include <cstring>

class AboutDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheDecipheredTexts()
    {
        CAboutDlg about;
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(about.Text(1037), QStringLiteral("Tovrila 1.0"));
        QCOMPARE(about.Text(1038), QStringLiteral("Цвета ткани купола перед заказом"));
        QCOMPARE(about.Text(1039), QStringLiteral("(c) 2026 Tovrila"));
        // The second text fills its four blocks: it ends at the zero byte right after them.
        QCOMPARE(std::strlen(reinterpret_cast<const char *>(aboutText2)), std::size_t(32));
    }

    // Guards against state carried from one box to the next: were the stored texts changed while
    // being read, the second round would differ from the first.
    void openingTwiceShowsTheSameTexts()
    {
        QStringList first, second;
        // Each round destroys its box before the next is built.
        for (QStringList *texts : {&first, &second}) {
            CAboutDlg about;
            *texts = {about.Text(1037), about.Text(1038), about.Text(1039)};
        }
        QCOMPARE(second, first);
    }

    void okEscAndTheCloseBoxEndTheBox_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("OK") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void okEscAndTheCloseBoxEndTheBox()
    {
        QFETCH(int, way);
        CAboutDlg about;
        about.show();
        // Clicks and keys are sent only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        if (way == 0)
            QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(&about, Qt::Key_Escape);
        else
            about.close();
        QVERIFY(!about.isVisible());
        // OK alone accepts; Esc and the close box both count as a rejection.
        QCOMPARE(about.result(), way == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    void thePictureAndTheOkButtonSitWhereTheirUnitsPutThem()
    {
        CAboutDlg about;
        QCOMPARE(about.size(), QSize(384, 94));
        QCOMPARE(about.findChild<QPushButton *>(QStringLiteral("1"))->geometry(), QRect(299, 11, 75, 23));
    }
};

QTEST_MAIN(AboutDlgTest)
#include "AboutDlgTest.moc"
