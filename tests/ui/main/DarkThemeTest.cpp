#include "MainWindowHarness.h"
#include "app/AboutDlg.h"
#include "app/OptionsDlg.h"
#include "model/WindowColours.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include <memory>

using namespace harness;

namespace {

// A desktop theme with light text on dark faces, as dark themes give.
QPalette DarkPalette()
{
    // The two-colour constructor derives the other roles from the button and window colours, so
    // the text roles and Base must be set after it.
    QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(238, 238, 238));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    return dark;
}

// Dark text on the face colour: most of the area is the face, and the letters have dark pixels.
QString InkOf(QWidget *widget, QRect area)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor face(RedOf(kWindowColour), GreenOf(kWindowColour), BlueOf(kWindowColour));
    int faces = 0, dark = 0;
    // The style's rectangle may reach past the widget, where there are no pixels to read.
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            faces += c == face ? 1 : 0;
            dark += qGray(c.rgb()) < 80 ? 1 : 0;
        }
    }
    // At least half of the area must be exactly the face colour: of 40 x 10 pixels, 200 or more.
    // An empty area passes here, as 0 < 0 is false, and fails below for want of dark pixels.
    if (faces * 2 < area.width() * area.height())
        return QStringLiteral("the face colour is not the ground");
    return dark > 10 ? QString() : QStringLiteral("no dark text");
}

} // namespace

// Under a dark desktop theme the windows keep their own face colour and dark text on it.
class DarkThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(DarkPalette()); }
    void init() { RestorePaletteDefaults(); }

    void theCheckBoxLabelIsDarkOnTheFace()
    {
        ScriptedDialogs dialogs;
        CMainDlg dlg(dialogs);
        QVERIFY(Show(dlg));
        QCheckBox *box = MatchRibsBox(dlg);
        QStyleOptionButton option;
        // The style needs the box's own rectangle, font and state to place the label.
        option.initFrom(box);
        const QRect label = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const QString ink = InkOf(box, label);
        QVERIFY2(ink.isEmpty(), qPrintable(ink));
    }

    void dialogLabelsAreDarkOnTheFace_data()
    {
        QTest::addColumn<bool>("about");
        QTest::newRow("order details") << false;
        QTest::newRow("about box") << true;
    }
    void dialogLabelsAreDarkOnTheFace()
    {
        QFETCH(bool, about);
        OrderDetails details;
        std::unique_ptr<QDialog> dialog;
        if (about)
            dialog = std::make_unique<CAboutDlg>();
        else
            dialog = std::make_unique<COptionsDlg>(details);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QLabel *label =
            about ? dialog->findChild<QLabel *>(QStringLiteral("1039")) : dialog->findChild<QLabel *>();
        QVERIFY(label && !label->text().isEmpty());
        const QString ink = InkOf(label, label->contentsRect());
        QVERIFY2(ink.isEmpty(), qPrintable(ink));
    }
};

QTEST_MAIN(DarkThemeTest)
#include "DarkThemeTest.moc"
