#include "app/OptionsDlg.h"

#include "shell/SurfaceDrawing.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolTip>

#include <optional>

namespace {

// The dialog's controls, found by object name, which is a number written as text. The dialog owns
// them, so the pointers are good only while it lives; one that isn't found is null.
struct Controls {
    QPushButton *ok;
    QPushButton *cancel;
    QLineEdit *name;
    QLineEdit *size;
    QComboBox *lines;
    QComboBox *links;
    QPlainTextEdit *comment;
};

Controls ControlsOf(const COptionsDlg &dialog)
{
    return {dialog.findChild<QPushButton *>(QStringLiteral("1")),
            dialog.findChild<QPushButton *>(QStringLiteral("2")),
            dialog.findChild<QLineEdit *>(QStringLiteral("1022")),
            dialog.findChild<QLineEdit *>(QStringLiteral("1023")),
            dialog.findChild<QComboBox *>(QStringLiteral("1020")),
            dialog.findChild<QComboBox *>(QStringLiteral("1032")),
            dialog.findChild<QPlainTextEdit *>(QStringLiteral("1036"))};
}

// Lets stored texts be compared and printed as bytes. They are in a one-byte Cyrillic encoding, so
// reading them as UTF-8 would garble them.
QByteArray Bytes(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

// Types as a keyboard does: Enter for '\n', and characters beyond Latin-1 as key events carrying their
// text, the way a keyboard layout delivers them.
void TypeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
        } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        } else {
            // A character outside the 16-bit range, such as an emoji, takes two units. Both go
            // into one event, and i++ steps over the second, so the box sees one whole character.
            const QString typed = c.isHighSurrogate() && i + 1 < text.size() ? text.mid(i++, 2) : QString(c);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }
}

// An order the dialog can return unchanged: both list texts match an item exactly, and the indexes
// 0 and 3 are those items' positions. enterKey relies on this when it compares after OK.
const OrderDetails kLoaded{"VELMORA", "170", "Dacron 525 ", "Softlink", "blue\r\nred", 0, 3};

// The application's font for the life of the guard: the program sets the shell's font, which the
// dialog's positions are given for.
class AppFont
{
public:
    explicit AppFont(const QFont &font) : saved(QApplication::font()) { QApplication::setFont(font); }
    ~AppFont() { QApplication::setFont(saved); }
    AppFont(const AppFont &) = delete;
    AppFont &operator=(const AppFont &) = delete;

private:
    QFont saved;
};

// Counts the beeps instead of sounding them.
class CountingBeeps : public COptionsDlg
{
public:
    using COptionsDlg::COptionsDlg;
    int beeps = 0;

protected:
    void Beep() override { ++beeps; }
};

// The tooltip window on the screen, or nullptr when none is shown.
const QWidget *ShownTooltip()
{
    // Qt's tooltip widget is a private class, so it can only be recognised by its class name. It
    // can exist while hidden, hence the test for visibility.
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

class OptionsDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void noTextIsClipped_data();
    void noTextIsClipped();
    void firstOpeningStoresEmptyTexts();
    void frame();
    void geometry_data();
    void geometry();
    void labels_data();
    void labels();
    void tabOrderAndFocus();
    void listItems_data();
    void listItems();
    void typing_data();
    void typing();
    void explainsARefusedCharacter_data();
    void explainsARefusedCharacter();
    void refusedBreakBeepsAndSaysWhy_data();
    void refusedBreakBeepsAndSaysWhy();
    void theLimitBeepsAndSaysWhy_data();
    void theLimitBeepsAndSaysWhy();
    void loadedTextsStayWhole();
    void listSelection_data();
    void listSelection();
    void commentRoundTrip_data();
    void commentRoundTrip();
    void typedBreaksAreCrLfLoadedOnesStay();
    void theCommentBoxNeverScrollsVertically();
    void endingWithoutOk_data();
    void endingWithoutOk();
    void enterKey_data();
    void enterKey();
    void pasteDropsWhatCannotBeHeld();
};

void OptionsDlgTest::firstOpeningStoresEmptyTexts()
{
    OrderDetails details;
    COptionsDlg dialog(details);
    const Controls c = ControlsOf(dialog);
    QVERIFY(c.name && c.size && c.lines && c.links && c.comment && c.ok);
    QVERIFY(c.name->text().isEmpty());
    QVERIFY(c.size->text().isEmpty());
    QVERIFY(c.comment->toPlainText().isEmpty());
    QCOMPARE(c.lines->currentIndex(), -1);
    QCOMPARE(c.links->currentIndex(), -1);

    // Changed behind the dialog's back: it has already read the empty details, so OK must
    // overwrite every one of these values, the two indexes included.
    details = {"stale", "9", "x", "y", "z", 5, 6};
    dialog.show();
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(details == OrderDetails{});
}

void OptionsDlgTest::frame()
{
    const AppFont shell(ShellFont());
    OrderDetails details;
    COptionsDlg dialog(details);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Опции"));
    QCOMPARE(dialog.size(), QSize(414, 192));
    QCOMPARE(dialog.minimumSize(), QSize(414, 192));
    QCOMPARE(dialog.maximumSize(), QSize(414, 192));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));

    const Controls c = ControlsOf(dialog);
    for (QPushButton *button : {c.ok, c.cancel}) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    QVERIFY(!c.lines->isEditable());
    QVERIFY(!c.links->isEditable());
    QCOMPARE(c.comment->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(c.comment->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void OptionsDlgTest::geometry_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QRect>("rect");

    QTest::newRow("OK") << "1" << QRect(195, 158, 75, 22);
    QTest::newRow("Cancel") << "2" << QRect(327, 158, 75, 22);
    QTest::newRow("name") << "1022" << QRect(71, 11, 130, 22);
    QTest::newRow("lines") << "1020" << QRect(35, 67, 162, 21);
    QTest::newRow("size") << "1023" << QRect(263, 11, 34, 22);
    QTest::newRow("links") << "1032" << QRect(35, 120, 154, 21);
    QTest::newRow("comment") << "1036" << QRect(218, 67, 171, 73);
}

void OptionsDlgTest::geometry()
{
    const AppFont shell(ShellFont());
    QFETCH(QString, id);
    QFETCH(QRect, rect);
    OrderDetails details;
    COptionsDlg dialog(details);
    const QWidget *control = dialog.findChild<QWidget *>(id);
    QVERIFY(control);
    QCOMPARE(control->geometry(), rect);
}

void OptionsDlgTest::labels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect");

    QTest::newRow("canopy") << "Купол:" << QRect(11, 11, 52, 18);
    QTest::newRow("lines") << "Стропы:" << QRect(35, 47, 51, 16);
    QTest::newRow("size") << "Размер:" << QRect(200, 11, 54, 22);
    QTest::newRow("links") << "Линки:" << QRect(35, 98, 70, 14);
    QTest::newRow("comment") << "Комментарий:" << QRect(215, 47, 141, 13);
}

void OptionsDlgTest::labels()
{
    const AppFont shell(ShellFont());
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    OrderDetails details;
    COptionsDlg dialog(details);
    const QList<QLabel *> all = dialog.findChildren<QLabel *>();
    QCOMPARE(all.size(), 5);
    const QLabel *label = nullptr;
    for (const QLabel *candidate : all) {
        if (candidate->text() == text)
            label = candidate;
    }
    QVERIFY(label);
    QCOMPARE(label->geometry(), rect);
}

// Where a text drawn in the widget's font does not fit the part of the widget that shows it, or empty.
QString Clipped(const QWidget &widget, const QString &text, const QRect &shownIn)
{
    const QRect box = QFontMetrics(widget.font()).boundingRect(text);
    if (box.width() > shownIn.width() || box.height() > shownIn.height())
        return QStringLiteral("«%1» is %2 x %3 in %4 x %5 of %6")
            .arg(text)
            .arg(box.width())
            .arg(box.height())
            .arg(shownIn.width())
            .arg(shownIn.height())
            .arg(widget.objectName().isEmpty() ? QStringLiteral("a label") : widget.objectName());
    return {};
}

void OptionsDlgTest::noTextIsClipped_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("times");
    QTest::addColumn<bool>("afterOpening");

    QTest::newRow("the shell font") << "DejaVu Sans" << 1.0 << false;
    QTest::newRow("1.5 times larger") << "DejaVu Sans" << 1.5 << false;
    QTest::newRow("1.5 times larger, set on the open dialog") << "DejaVu Sans" << 1.5 << true;
    QTest::newRow("a wider face 1.5 times larger") << "DejaVu Sans Mono" << 1.5 << false;
    QTest::newRow("twice as large") << "DejaVu Serif" << 2.0 << false;
}

// The dialog lays out from the font it is shown in: every control inside the dialog, and every text in it
// whole.
void OptionsDlgTest::noTextIsClipped()
{
    QFETCH(QString, family);
    QFETCH(qreal, times);
    QFETCH(bool, afterOpening);

    QFont font = ShellFont();
    font.setFamily(family);
    font.setPointSizeF(QFontInfo(font).pointSizeF() * times);
    const AppFont shell(ShellFont());
    OrderDetails details;
    details.size = "999";
    std::optional<AppFont> larger;
    if (!afterOpening)
        larger.emplace(font);
    COptionsDlg shown(details);
    if (afterOpening)
        shown.setFont(font);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QVERIFY(QFontInfo(shown.font()).pixelSize() >= qRound(11 * times) - 1);
    QList<QWidget *> controls;
    for (QWidget *child : shown.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            controls << child;
    QCOMPARE(controls.size(), 12);
    QStringList faults;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QWidget &c = *controls[i];
        if (!shown.rect().contains(c.geometry()))
            faults << c.objectName() + QStringLiteral(" runs past the dialog");
        QString fault;
        if (const auto *label = qobject_cast<const QLabel *>(&c)) {
            fault = Clipped(c, label->text(), label->contentsRect());
        } else if (const auto *button = qobject_cast<const QPushButton *>(&c)) {
            fault = Clipped(c, button->text(), button->rect().adjusted(2, 2, -2, -2));
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(&c)) {
            // The shown part of a line box: inside its frame and text margins.
            const QRect text = edit->contentsRect().adjusted(2, 1, -2, -1);
            fault = Clipped(c, edit == ControlsOf(shown).size ? QStringLiteral("999") : QStringLiteral("ÉQg"),
                            text);
        } else if (const auto *list = qobject_cast<const QComboBox *>(&c)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            for (int k = 0; k < list->count() && fault.isEmpty(); ++k)
                fault = Clipped(c, list->itemText(k), field);
        } else if (const auto *comment = qobject_cast<const QPlainTextEdit *>(&c)) {
            // Four whole lines, the most the comment may have.
            const int room = comment->viewport()->height() - 2 * int(comment->document()->documentMargin());
            if (room < 4 * comment->fontMetrics().lineSpacing())
                fault = QStringLiteral("the comment box shows less than four lines");
        }
        if (!fault.isEmpty())
            faults << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // The template's size at the shell font, larger in a larger one.
    if (times > 1) {
        QVERIFY(shown.width() > 414);
        QVERIFY(shown.height() > 192);
    } else {
        QCOMPARE(shown.size(), QSize(414, 192));
    }

    // Four lines, as the note on a refused break says, and not a fifth.
    const Controls c = ControlsOf(shown);
    c.comment->setFocus();
    TypeText(c.comment, QStringLiteral("1\n2\n3\n4\n5"));
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(Bytes(details.comment), QByteArray("1\r\n2\r\n3\r\n45"));
}

void OptionsDlgTest::tabOrderAndFocus()
{
    OrderDetails details;
    COptionsDlg dialog(details);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The focus starts on OK, so the first Tab leads to Cancel.
    QCOMPARE(QApplication::focusWidget(), ControlsOf(dialog).ok);

    // The lines list (1020) comes before the size box (1023), though it lies lower. The seventh
    // Tab closes the circle at OK.
    const QStringList expected = {"2", "1022", "1020", "1023", "1032", "1036", "1"};
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Sent to whatever has the focus now. The step from 1036 to 1 also shows that the comment
        // box passes Tab on instead of inserting it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void OptionsDlgTest::listItems_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("items");

    // The trailing spaces belong to the items: they are stored with the order, and a text without
    // them doesn't match, as listSelection shows.
    QTest::newRow("lines") << "1020" << QStringList{"Dacron 525 ",    "Microline 525", "Microline 725",
                                                    "Microline 825 ", "Vectran 500 ",  "Vectran 750"};
    QTest::newRow("links") << "1032" << QStringList{"3,5\" links", "4\" links", "5\" links", "Softlink"};
}

void OptionsDlgTest::listItems()
{
    QFETCH(QString, id);
    QFETCH(QStringList, items);
    OrderDetails details;
    COptionsDlg dialog(details);
    const QComboBox *list = dialog.findChild<QComboBox *>(id);
    QVERIFY(list);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    QCOMPARE(shown, items);
}

// Each row types into an empty box and names the bytes the order must hold after OK. Refused
// characters are dropped one by one, and typing goes on with the next.
void OptionsDlgTest::typing_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("name capitals") << "1022"
                                   << "abc xyz" << QByteArray("ABC XYZ");
    // Capitals are made for Cyrillic too, and ё keeps its own letter, Ё, stored as 0xA8.
    QTest::newRow("name cyrillic capitals") << "1022"
                                            << "купол ёж" << QByteArray("\xCA\xD3\xCF\xCE\xCB \xA8\xC6");
    // 25 letters typed, 20 kept.
    QTest::newRow("name limit") << "1022" << QString(25, u'a') << QByteArray(20, 'A');
    QTest::newRow("name refuses") << "1022"
                                  << "a✓b中c😀" << QByteArray("ABC");
    // Unicode's capital of the micro sign is a Greek letter that the one-byte encoding lacks. The
    // sign must therefore stay as it is and not be capitalised.
    QTest::newRow("name micro sign") << "1022"
                                     << "µ" << QByteArray("\xB5");
    // The literal is split because "\xB91" would be read as one longer hex escape.
    QTest::newRow("name number sign") << "1022"
                                      << "№1"
                                      << QByteArray("\xB9"
                                                    "1");
    QTest::newRow("size digits") << "1023"
                                 << "1a2b3" << QByteArray("123");
    // The size takes three digits; the last two are refused.
    QTest::newRow("size limit") << "1023"
                                << "98765" << QByteArray("987");
    QTest::newRow("size signs") << "1023"
                                << "-1.5" << QByteArray("15");
    QTest::newRow("comment break") << "1036"
                                   << "Hello\nWorld" << QByteArray("Hello\r\nWorld");
    QTest::newRow("comment lone break") << "1036"
                                        << "\n"
                                        << QByteArray("\r\n");
    QTest::newRow("comment keeps case") << "1036"
                                        << "Abc мир" << QByteArray("Abc \xEC\xE8\xF0");
    QTest::newRow("comment refuses") << "1036"
                                     << "a✓\n中b" << QByteArray("a\r\nb");
    QTest::newRow("comment limit") << "1036" << QString(260, u'x') << QByteArray(255, 'x');
    // A break is stored as two bytes. After 254 characters it would make 256, over the limit of
    // 255, so it is refused whole; the y still fits as the 255th.
    QTest::newRow("comment break over limit")
        << "1036" << QString(254, u'x') + "\ny" << QByteArray(254, 'x') + "y";
    // 253 and 2 make exactly 255: the break is taken and nothing is left for the y.
    QTest::newRow("comment break fills limit")
        << "1036" << QString(253, u'x') + "\ny" << QByteArray(253, 'x') + "\r\n";
    // 250 characters and two breaks make 254; a third break would need 256.
    QTest::newRow("comment breaks count two") << "1036" << QString(250, u'x') + "\n\n\n"
                                              << QByteArray(250, 'x') + "\r\n\r\n";
    // The box has no vertical scrolling: a break past the lines it shows is refused, the text stays.
    QTest::newRow("comment breaks past the box") << "1036"
                                                 << "1\n2\n3\n4\n5\n6" << QByteArray("1\r\n2\r\n3\r\n456");
}

void OptionsDlgTest::typing()
{
    QFETCH(QString, id);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);

    OrderDetails details;
    COptionsDlg dialog(details);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget *box = dialog.findChild<QWidget *>(id);
    QVERIFY(box);
    box->setFocus();
    TypeText(box, typed);
    QTest::mouseClick(ControlsOf(dialog).ok, Qt::LeftButton);

    // Read after the click on OK, because typing alone doesn't reach the details.
    const QByteArray result = Bytes(id == u"1022"   ? details.name
                                    : id == u"1023" ? details.size
                                                    : details.comment);
    QCOMPARE(result, stored);
}

// The note appears only for characters the order cannot store. A letter in the size box is refused
// as well, but without this note, since it could be stored.
void OptionsDlgTest::explainsARefusedCharacter_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("explained");
    QTest::newRow("name, a tick") << "1022"
                                  << "a✓" << true;
    QTest::newRow("comment, a Chinese letter") << "1036"
                                               << "中" << true;
    QTest::newRow("name, Cyrillic") << "1022"
                                    << "ёж" << false;
    QTest::newRow("size, a letter") << "1023"
                                    << "a" << false;
}

void OptionsDlgTest::explainsARefusedCharacter()
{
    QFETCH(QString, id);
    QFETCH(QString, typed);
    QFETCH(bool, explained);
    OrderDetails details;
    COptionsDlg dialog(details);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The tooltip is shared by the whole application, so one left from an earlier row would spoil
    // this one.
    QToolTip::hideText();
    QWidget *box = dialog.findChild<QWidget *>(id);
    box->setFocus();
    TypeText(box, typed);
    // Checks both directions: the note is there when expected and absent when not.
    QCOMPARE(QToolTip::text() == QStringLiteral("Этот знак нельзя сохранить в заказе"), explained);
}

void OptionsDlgTest::refusedBreakBeepsAndSaysWhy_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("four lines") << QByteArray() << "1\n2\n3\n4" << 0 << QByteArray("1\r\n2\r\n3\r\n4");
    // The fourth break is refused with one beep, and "more" continues on the fourth line.
    QTest::newRow("Enter on the fourth line")
        << QByteArray() << "1\n2\n3\n4\nmore" << 1 << QByteArray("1\r\n2\r\n3\r\n4more");
    QTest::newRow("Enter twice on the fourth line") << QByteArray() << "1\n2\n3\n4\n\n"
                                                    << 2 << QByteArray("1\r\n2\r\n3\r\n4");
    // A loaded text may have more lines than can be typed. It is kept, but no further break can be
    // added.
    QTest::newRow("Enter in a loaded text of five lines") << QByteArray("a\r\nb\r\nc\r\nd\r\ne") << "\n"
                                                          << 1 << QByteArray("a\r\nb\r\nc\r\nd\r\ne");
    // Only breaks are held to the line limit: a letter goes into a text of five lines without a
    // beep.
    QTest::newRow("a letter in a loaded text of five lines")
        << QByteArray("a\r\nb\r\nc\r\nd\r\ne") << "x" << 0 << QByteArray("a\r\nb\r\nc\r\nd\r\nex");
}

void OptionsDlgTest::refusedBreakBeepsAndSaysWhy()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QString, typed);
    QFETCH(int, beeps);
    QFETCH(QByteArray, stored);

    OrderDetails details;
    details.comment = loaded.toStdString();
    CountingBeeps dialog(details);
    const Controls c = ControlsOf(dialog);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QToolTip::hideText();
    // Qt may take the tooltip down a little after hideText, so this waits until it is gone.
    QTRY_VERIFY(!ShownTooltip());
    c.comment->setFocus();
    // Puts the cursor after the loaded text, where the expected bytes have the typed characters.
    QTest::keyClick(c.comment, Qt::Key_End, Qt::ControlModifier);
    TypeText(c.comment, typed);

    QCOMPARE(dialog.beeps, beeps);
    const QWidget *tip = ShownTooltip();
    if (beeps > 0) {
        QVERIFY(tip);
        QCOMPARE(QToolTip::text(), QStringLiteral("Комментарий не может быть длиннее четырёх строк"));
        // Under the box, at its left edge, like the note on a character the order cannot hold.
        const QPoint boxBottomLeft = c.comment->mapToGlobal(QPoint(0, c.comment->height()));
        QVERIFY2(tip->geometry().top() >= boxBottomLeft.y(),
                 qPrintable(QString::number(tip->geometry().top())));
        // Leaves 24 pixels of play, as Qt shifts a tooltip from the point it is given.
        QVERIFY(qAbs(tip->geometry().left() - boxBottomLeft.x()) <= 24);
    } else {
        QVERIFY(!tip);
    }
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(Bytes(details.comment), stored);
}

void OptionsDlgTest::theLimitBeepsAndSaysWhy_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QByteArray>("stored");

    const QByteArray full(255, 'x');
    const QByteArray almost(250, 'x');
    QTest::newRow("the last character")
        << QByteArray(254, 'x') << "y" << QString() << 0 << QByteArray(254, 'x') + 'y';
    QTest::newRow("a character past the limit") << full << "yz" << QString() << 2 << full;
    QTest::newRow("Enter with one character left") << QByteArray(254, 'x') << "\n"
                                                   << QString() << 1 << QByteArray(254, 'x');
    QTest::newRow("a paste that fits") << almost << QString() << "abcde" << 0 << almost + "abcde";
    QTest::newRow("a paste one past is refused whole") << almost << QString() << "abcdef" << 1 << almost;
    QTest::newRow("a paste into a comment loaded past the limit")
        << QByteArray(300, 'x') << QString() << "ab" << 1 << QByteArray(300, 'x');
}

// Typing stops at 255 characters with a beep and a note under the box, and a paste that would pass them
// is refused whole, so nothing is cut off without the user knowing.
void OptionsDlgTest::theLimitBeepsAndSaysWhy()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(int, beeps);
    QFETCH(QByteArray, stored);

    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!pasted.isEmpty()) {
        clipboard->setText(pasted);
        if (clipboard->text() != pasted)
            QSKIP("no clipboard on this platform");
    }
    OrderDetails details;
    details.comment = loaded.toStdString();
    CountingBeeps dialog(details);
    const Controls c = ControlsOf(dialog);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QToolTip::hideText();
    QTRY_VERIFY(!ShownTooltip());
    c.comment->setFocus();
    QTest::keyClick(c.comment, Qt::Key_End, Qt::ControlModifier);
    if (pasted.isEmpty())
        TypeText(c.comment, typed);
    else
        QTest::keyClick(c.comment, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(dialog.beeps, beeps);
    const QWidget *tip = ShownTooltip();
    if (beeps > 0) {
        QVERIFY(tip);
        QCOMPARE(QToolTip::text(), QStringLiteral("Комментарий не может быть длиннее 255 знаков"));
        const QPoint boxBottomLeft = c.comment->mapToGlobal(QPoint(0, c.comment->height()));
        QVERIFY2(tip->geometry().top() >= boxBottomLeft.y(),
                 qPrintable(QString::number(tip->geometry().top())));
        QVERIFY(qAbs(tip->geometry().left() - boxBottomLeft.x()) <= 24);
    } else {
        QVERIFY(!tip);
    }
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(Bytes(details.comment), stored);
}

// The limits apply to typing, not to loading. The name has 25 letters where 20 can be typed, and
// in small letters; the size contains letters; the comment has 30 lines and 8 * 10 + 9 * 20 = 260
// bytes. OK must give all of it back unchanged.
void OptionsDlgTest::loadedTextsStayWhole()
{
    const std::string longName = "abcdefghijklmnopqrstuvwxy";
    std::string longComment;
    for (int line = 0; line < 30; ++line)
        longComment += "line " + std::to_string(line) + "\r\n";
    OrderDetails details{longName, "12ab5", "", "", longComment, -1, -1};
    const OrderDetails loaded = details;

    COptionsDlg dialog(details);
    const Controls c = ControlsOf(dialog);
    QCOMPARE(c.name->text(), QString::fromStdString(longName));
    QCOMPARE(c.size->text(), QStringLiteral("12ab5"));
    dialog.show();
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QVERIFY(details == loaded);

    // Over its limit the name takes no more typing, but deleting still works.
    COptionsDlg again(details);
    const Controls d = ControlsOf(again);
    again.show();
    d.name->setFocus();
    d.name->end(false);
    QTest::keyClicks(d.name, "z");
    QCOMPARE(d.name->text(), QString::fromStdString(longName));
    // One deletion leaves 24 letters, still over the limit and still small: the edit neither cuts
    // nor capitalises the rest.
    QTest::keyClick(d.name, Qt::Key_Backspace);
    QCOMPARE(d.name->text(), QString::fromStdString(longName.substr(0, 24)));
    QTest::keyClick(d.comment, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(d.comment, "more");
    // The box shows each of the 30 CR LF pairs as one character, so 260 bytes appear as 230.
    // "more" is refused because the stored length counts, not the shown one.
    QCOMPARE(d.comment->toPlainText().size(), qsizetype(longComment.size() - 30));
    QTest::mouseClick(d.ok, Qt::LeftButton);
    QCOMPARE(Bytes(details.name), QByteArray::fromStdString(longName.substr(0, 24)));
    QCOMPARE(Bytes(details.comment), QByteArray::fromStdString(longComment));
}

// The stored text is looked up first, ignoring case but otherwise as a whole item; the stored
// index serves only if nothing matches. OK then stores the chosen item in the list's own spelling.
void OptionsDlgTest::listSelection_data()
{
    QTest::addColumn<bool>("links");
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<int>("loadedIndex");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("lines exact") << false << QByteArray("Vectran 500 ") << -1 << 4
                                 << QByteArray("Vectran 500 ");
    // The item ends in a space, so the text doesn't match, and -1 offers no fallback. Nothing is
    // selected, and OK stores an empty text.
    QTest::newRow("lines without trailing space")
        << false << QByteArray("Vectran 500") << -1 << -1 << QByteArray();
    // Same text, but index 2 is valid and decides: the order gets the item at that place,
    // Microline 725.
    QTest::newRow("lines without space, index")
        << false << QByteArray("Vectran 500") << 2 << 2 << QByteArray("Microline 725");
    // The text matches item 1, so index 5 is ignored.
    QTest::newRow("lines match beats index")
        << false << QByteArray("microline 525") << 5 << 1 << QByteArray("Microline 525");
    QTest::newRow("lines unknown, index")
        << false << QByteArray("Kevlar") << 3 << 3 << QByteArray("Microline 825 ");
    // The list has six items, 0 to 5, so index 9 selects nothing.
    QTest::newRow("lines index out of range") << false << QByteArray("Kevlar") << 9 << -1 << QByteArray();
    QTest::newRow("links small letters")
        << true << QByteArray("softlink") << -1 << 3 << QByteArray("Softlink");
    QTest::newRow("links capitals") << true << QByteArray("4\" LINKS") << -1 << 1 << QByteArray("4\" links");
    QTest::newRow("links empty") << true << QByteArray() << -1 << -1 << QByteArray();
    QTest::newRow("links empty, index") << true << QByteArray() << 0 << 0 << QByteArray("3,5\" links");
    QTest::newRow("links part of an item") << true << QByteArray("Soft") << -1 << -1 << QByteArray();
}

void OptionsDlgTest::listSelection()
{
    QFETCH(bool, links);
    QFETCH(QByteArray, loaded);
    QFETCH(int, loadedIndex);
    QFETCH(int, selected);
    QFETCH(QByteArray, stored);

    OrderDetails details;
    (links ? details.links : details.lines) = loaded.toStdString();
    (links ? details.linksIndex : details.linesIndex) = loadedIndex;
    COptionsDlg dialog(details);
    const Controls c = ControlsOf(dialog);
    // The selection is already made by the constructor, before the dialog is shown.
    QCOMPARE((links ? c.links : c.lines)->currentIndex(), selected);

    dialog.show();
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(Bytes(links ? details.links : details.lines), stored);
    QCOMPARE(links ? details.linksIndex : details.linesIndex, selected);
    // The other list was left alone and must keep its "nothing selected".
    QCOMPARE(links ? details.linesIndex : details.linksIndex, -1);
}

void OptionsDlgTest::commentRoundTrip_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("two lines") << QByteArray("first\r\nsecond") << QByteArray("first\r\nsecond")
                               << "first\nsecond";
    QTest::newRow("lone break") << QByteArray("\r\n") << QByteArray("\r\n") << "\n";
    QTest::newRow("empty lines") << QByteArray("a\r\n\r\nb\r\n") << QByteArray("a\r\n\r\nb\r\n")
                                 << "a\n\nb\n";
    // A lone CR and a lone LF both show as a line break, yet each comes back as the byte it was.
    QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc") << QByteArray("a\rb\nc") << "a\nb\nc";
    // Ten lines of 24 letters and an LF make 250 bytes, and "tail." brings them to 255. Counted or
    // stored as CR LF, the breaks would push the text to 265.
    QByteArray bareBreaks;
    for (char line = 'a'; line < 'k'; ++line)
        bareBreaks += QByteArray(24, line) + '\n';
    bareBreaks += "tail.";
    QTest::newRow("255 characters with bare LFs") << bareBreaks << bareBreaks << QString(bareBreaks);
    QTest::newRow("cyrillic") << QByteArray("\xEA\xF0\xE0\xF1\xED\xFB\xE9\r\n\xE1\xE5\xEB\xFB\xE9")
                              << QByteArray("\xEA\xF0\xE0\xF1\xED\xFB\xE9\r\n\xE1\xE5\xEB\xFB\xE9")
                              << "красный\nбелый";
    // 0x98 has no character in Windows-1251; it is shown as U+0098 and must come back as the same
    // byte. The first literal is split because the b would be read as part of the hex escape.
    QTest::newRow("no-break space and 0x98") << QByteArray("a\xA0"
                                                           "b\x98")
                                             << QByteArray("a\xA0"
                                                           "b\x98")
                                             << QString::fromUtf8("a\u00A0b\u0098");
}

void OptionsDlgTest::commentRoundTrip()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);

    OrderDetails details;
    details.comment = loaded.toStdString();
    COptionsDlg dialog(details);
    const Controls c = ControlsOf(dialog);
    // The raw text is used because toPlainText turns a no-break space into an ordinary one. Raw
    // text marks line ends with the paragraph separator, hence the replacement.
    QCOMPARE(c.comment->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), shown);
    dialog.show();
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(Bytes(details.comment), stored);
}

// The kind of each loaded break must stay with its line. Text is added after and before the old
// breaks: the typed one becomes CR LF, while the LF and the CR survive although "0 " moves them
// along.
void OptionsDlgTest::typedBreaksAreCrLfLoadedOnesStay()
{
    OrderDetails details;
    details.comment = "one\ntwo\rthree";
    COptionsDlg dialog(details);
    const Controls c = ControlsOf(dialog);
    dialog.show();
    c.comment->setFocus();
    QTest::keyClick(c.comment, Qt::Key_End, Qt::ControlModifier);
    TypeText(c.comment, "\nfour");
    QTest::keyClick(c.comment, Qt::Key_Home, Qt::ControlModifier);
    TypeText(c.comment, "0 ");
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(Bytes(details.comment), QByteArray("0 one\ntwo\rthree\r\nfour"));
}

void OptionsDlgTest::theCommentBoxNeverScrollsVertically()
{
    OrderDetails details;
    COptionsDlg dialog(details);
    const Controls c = ControlsOf(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    c.comment->setFocus();
    for (int line = 0; line < 12; ++line)
        TypeText(c.comment, QStringLiteral("line\n"));
    // A cursor of its own measures the end of the text without moving the one in the box.
    QTextCursor end(c.comment->document());
    end.movePosition(QTextCursor::End);
    const int height = c.comment->viewport()->height();
    const int lines = c.comment->document()->blockCount();
    QVERIFY(lines > 1);
    // The first line is still at or below the top edge and the last ends above the bottom edge, so
    // nothing has scrolled out of sight.
    QVERIFY(c.comment->cursorRect(QTextCursor(c.comment->document())).top() >= 0);
    QVERIFY(c.comment->cursorRect(end).bottom() < height);
    // Twelve words were typed. With four lines, three breaks were taken, and the remaining 13 - 4
    // = 9 words run together on the last line.
    QCOMPARE(c.comment->toPlainText(),
             QStringLiteral("line\n").repeated(lines - 1) + QStringLiteral("line").repeated(13 - lines));
    QTest::mouseClick(c.ok, Qt::LeftButton);

    // The box kept every line it can show: a loaded text with one line more does not fit.
    details.comment += "\r\nmore";
    COptionsDlg loaded(details);
    const Controls d = ControlsOf(loaded);
    loaded.show();
    QVERIFY(QTest::qWaitForWindowExposed(&loaded));
    // The cursor belonged to the first dialog's document and has to be bound to the new one.
    end = QTextCursor(d.comment->document());
    end.movePosition(QTextCursor::End);
    QVERIFY(d.comment->cursorRect(end).bottom() >= height);
}

void OptionsDlgTest::endingWithoutOk_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
}

// Changes every kind of control first, so that a write on any path other than OK would show up in
// the final comparison.
void OptionsDlgTest::endingWithoutOk()
{
    QFETCH(QString, ending);
    OrderDetails details = kLoaded;
    COptionsDlg dialog(details);
    const Controls c = ControlsOf(dialog);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    c.name->setFocus();
    QTest::keyClicks(c.name, "x");
    QTest::keyClicks(c.size, "9");
    QTest::keyClicks(c.comment, "more");
    c.lines->setCurrentIndex(5);
    // Clears the selection; if it were written back, the stored link text and index would be lost.
    c.links->setCurrentIndex(-1);

    if (ending == u"cancel")
        QTest::mouseClick(c.cancel, Qt::LeftButton);
    else if (ending == u"escape")
        QTest::keyClick(c.name, Qt::Key_Escape);
    else
        QVERIFY(dialog.close());

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(details == kLoaded);
}

void OptionsDlgTest::enterKey_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("result"); // -1: the dialog stays open

    QTest::newRow("name box") << "1022" << int(QDialog::Accepted);
    QTest::newRow("size box") << "1023" << int(QDialog::Accepted);
    QTest::newRow("lines list") << "1020" << int(QDialog::Accepted);
    QTest::newRow("links list") << "1032" << int(QDialog::Accepted);
    QTest::newRow("OK") << "1" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "2" << int(QDialog::Rejected);
    // In the comment box Enter belongs to the text, so the dialog stays open.
    QTest::newRow("comment box") << "1036" << -1;
}

void OptionsDlgTest::enterKey()
{
    QFETCH(QString, focus);
    QFETCH(int, result);

    OrderDetails details = kLoaded;
    COptionsDlg dialog(details);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget *control = dialog.findChild<QWidget *>(focus);
    QVERIFY(control);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Return);

    if (result < 0) {
        QVERIFY(dialog.isVisible());
        // The cursor starts at the beginning of a loaded comment, so the new break comes before
        // "blue".
        QCOMPARE(ControlsOf(dialog).comment->toPlainText(), QStringLiteral("\nblue\nred"));
        return;
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
    // Holds for the accepted rows too: writing back an unedited order gives the same order.
    QVERIFY(details == kLoaded);
}

void OptionsDlgTest::pasteDropsWhatCannotBeHeld()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("ab✓中c"));
    // Some platforms don't return what was put on the clipboard; the paste cannot be tested there,
    // so the test is skipped.
    if (clipboard->text() != QStringLiteral("ab✓中c"))
        QSKIP("no clipboard on this platform");

    OrderDetails details;
    COptionsDlg dialog(details);
    const Controls c = ControlsOf(dialog);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    c.name->setFocus();
    QTest::keyClick(c.name, Qt::Key_V, Qt::ControlModifier);
    // A paste follows the rules of typing: characters that cannot be stored are dropped, and the
    // rest is capitalised in the name box only.
    QCOMPARE(c.name->text(), QStringLiteral("ABC"));
    c.comment->setFocus();
    QTest::keyClick(c.comment, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(c.comment->toPlainText(), QStringLiteral("abc"));
    // One undo takes back the paste and what the rules made of it.
    QTest::keyClick(c.comment, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(c.comment->toPlainText(), QString());
    c.size->setFocus();
    clipboard->setText(QStringLiteral("1 2 3 4"));
    QTest::keyClick(c.size, Qt::Key_V, Qt::ControlModifier);
    // The spaces are removed before the limit is applied: 1234 is cut to 123. Cutting first would
    // keep "1 2" and leave 12.
    QCOMPARE(c.size->text(), QStringLiteral("123"));
}

// Widgets, focus and clipboard need a full application object, which this main creates.
QTEST_MAIN(OptionsDlgTest)
#include "OptionsDlgTest.moc"
