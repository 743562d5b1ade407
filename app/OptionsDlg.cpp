#include "app/OptionsDlg.h"

#include "app/DialogGeometry.h"
#include "order/Cp1251.h"
#include "shell/SurfaceDrawing.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <string>

namespace {

// A drop-down list's template height includes its opened list; closed it is as high as an edit box.
constexpr int kClosedListHeight = 13;

constexpr TypingRule kNameRule{20, true, false, false};
constexpr TypingRule kSizeRule{3, false, true, false};
constexpr TypingRule kCommentRule{255, false, false, true, 0, true};
// The lines the comment box shows at the shell font.
constexpr int kCommentLines = 4;

// As supplied; the lists show and number them sorted.
constexpr std::array kLineTypes = {"Microline 825 ", "Microline 725", "Microline 525",
                                   "Dacron 525 ",    "Vectran 500 ",  "Vectran 750"};
constexpr std::array kLinkTypes = {"3,5\" links", "4\" links", "5\" links", "Softlink"};

QString FromCp1251(const std::string &bytes)
{
    return QString::fromStdString(Cp1251ToUtf8(bytes));
}

std::string ToCp1251(const QString &text)
{
    std::string bytes;
    Utf8ToCp1251(text.toStdString(), bytes);
    return bytes;
}

// The comment as typed: the document's own text with its line and paragraph breaks as '\n'. The plain
// text export would also turn no-break spaces into blanks.
QString CommentOf(const QPlainTextEdit &edit)
{
    QString text = edit.document()->toRawText();
    // Both replacements are one character for one, so an index into this text is also a position
    // of the box's text cursor. OnCommentChanged relies on that.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// The box has no vertical scrolling: it holds the lines its height shows.
int VisibleLines(const QPlainTextEdit &edit)
{
    const qreal margin = edit.document()->documentMargin();
    // With a margin of 4, a viewport 68 high and a line spacing of 15, 60 / 15 gives 4 lines. A
    // box too low for a whole line still counts as one.
    const int height = edit.viewport()->height() - static_cast<int>(2 * margin);
    return std::max(1, height / edit.fontMetrics().lineSpacing());
}

// Positions kept in OrderDetails count in the sorted order, not in the array's: "Microline 825 "
// is first in the array but fourth in the list, after "Dacron 525 " and the two smaller
// Microlines. Adding items to an empty list selects the first one, so the selection is cleared at
// the end.
void FillSorted(QComboBox &list, const auto &items)
{
    QStringList sorted;
    for (const char *item : items)
        sorted << QString::fromUtf8(item);
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    list.addItems(sorted);
    list.setCurrentIndex(-1);
}

// The item whose whole text equals text, not case-sensitive; otherwise the position (none when out of
// range).
void SelectItem(QComboBox &list, const std::string &bytes, int position)
{
    // The text wins over the position, which serves only when no item matches. Trailing blanks
    // count: "Dacron 525" does not match "Dacron 525 " and falls back to the position.
    const QString text = FromCp1251(bytes);
    for (int i = 0; i < list.count(); ++i) {
        if (list.itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            list.setCurrentIndex(i);
            return;
        }
    }
    list.setCurrentIndex(position >= 0 && position < list.count() ? position : -1);
}

// A note in the tooltip's style just under the box, on why what was typed did not appear.
void ShowNote(QWidget &box, const QString &note)
{
    QToolTip::showText(box.mapToGlobal(QPoint(0, box.height())), note, &box);
}

// The order texts are stored in Windows-1251: a character it cannot hold is refused, and the user is
// told why nothing appeared.
void ExplainRefusal(QWidget &box, const QString &after, const TypedEdit &typed)
{
    const QString put = after.mid(typed.position, typed.typedLength);
    const bool unencodable =
        std::any_of(put.begin(), put.end(), [](QChar c) { return !IsCp1251Encodable(c.unicode()); });
    if (unencodable)
        ShowNote(box, COptionsDlg::tr("Этот знак нельзя сохранить в заказе"));
}

// Runs after a user's edit of a one-line box. lastText must be the text the box held before that
// edit, and is left as the accepted text for the next one. Setting the text here does not come
// back to this function, since textEdited is not emitted for changes made by the program.
void ApplyRule(QLineEdit &edit, const TypingRule &rule, QString &lastText)
{
    const QString after = edit.text();
    const TypedEdit typed = ExamineEdit(rule, lastText, after, edit.cursorPosition());
    ExplainRefusal(edit, after, typed);
    const QString result = ApplyEdit(after, typed);
    // setText clears the undo history and moves the cursor to the end, so it is called only when
    // something was refused. The cursor then goes just after what was kept: position 4 with two
    // characters kept gives 6.
    if (result != after) {
        edit.setText(result);
        edit.setCursorPosition(typed.position + static_cast<int>(typed.kept.size()));
    }
    lastText = result;
}

QLabel *MakeLabel(QWidget *dialog, const QString &text)
{
    auto *label = new QLabel(text, dialog);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// How much wider and taller the dialog's texts draw in font than in the shell font: exactly 1 at the
// shell font or a smaller one, else the largest growth of any of them, so that a text that fits its
// control at the shell font fits it in this font.
QSizeF FontGrowth(const QFont &font, const QStringList &texts)
{
    const QFontMetricsF shown(font);
    const QFontMetricsF shell(ShellFont());
    qreal across = std::max<qreal>(1, shown.averageCharWidth() / shell.averageCharWidth());
    for (const QString &text : texts) {
        const qreal before = shell.horizontalAdvance(text);
        if (before > 0)
            across = std::max(across, shown.horizontalAdvance(text) / before);
    }
    const qreal down = std::max<qreal>(1, shown.height() / shell.height());
    return {across, down};
}

// A dialog-unit edge in pixels, its template pixel stretched by growth; each edge on its own, as the
// template maps them.
int Stretched(int pixels, qreal growth)
{
    return growth == 1 ? pixels : qRound(pixels * growth);
}

QRect StretchedRect(const QRect &units, const QSizeF &growth)
{
    const QRect at = DialogRect(units.x(), units.y(), units.width(), units.height());
    const int left = Stretched(at.left(), growth.width());
    const int top = Stretched(at.top(), growth.height());
    const int right = Stretched(at.left() + at.width(), growth.width());
    const int bottom = Stretched(at.top() + at.height(), growth.height());
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

COptionsDlg::COptionsDlg(OrderDetails &details, QWidget *parent) : QDialog(parent), details(details)
{
    setWindowTitle(tr("Опции"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setPalette(ShellPalette());

    CreateControls();
    OnInitDialog();
    LayOut();
}

void COptionsDlg::CreateControls()
{
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("1"));
    Place(okButton, 130, 97, 50, 14);

    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("2"));
    Place(cancelButton, 218, 97, 50, 14);

    for (QPushButton *button : {okButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("1022"));
    Place(nameEdit, 47, 7, 87, 13);

    Place(MakeLabel(this, tr("Купол:")), 7, 7, 35, 11);
    Place(MakeLabel(this, tr("Стропы:")), 23, 29, 34, 10);

    linesList = new QComboBox(this);
    linesList->setObjectName(QStringLiteral("1020"));
    Place(linesList, 23, 41, 108, kClosedListHeight);

    Place(MakeLabel(this, tr("Размер:")), 133, 7, 36, 13);

    sizeEdit = new QLineEdit(this);
    sizeEdit->setObjectName(QStringLiteral("1023"));
    Place(sizeEdit, 175, 7, 23, 13);

    linksList = new QComboBox(this);
    linksList->setObjectName(QStringLiteral("1032"));
    Place(linksList, 23, 74, 103, kClosedListHeight);

    Place(MakeLabel(this, tr("Линки:")), 23, 60, 47, 9);

    commentEdit = new QPlainTextEdit(this);
    commentEdit->setObjectName(QStringLiteral("1036"));
    Place(commentEdit, 145, 41, 114, 45);
    commentEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    commentEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    commentEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    commentEdit->setTabChangesFocus(true);

    Place(MakeLabel(this, tr("Комментарий:")), 143, 29, 94, 8);

    setTabOrder(okButton, cancelButton);
    setTabOrder(cancelButton, nameEdit);
    setTabOrder(nameEdit, linesList);
    setTabOrder(linesList, sizeEdit);
    setTabOrder(sizeEdit, linksList);
    setTabOrder(linksList, commentEdit);

    connect(okButton, &QPushButton::clicked, this, &COptionsDlg::OnOK);
    connect(cancelButton, &QPushButton::clicked, this, &COptionsDlg::reject);
    connect(nameEdit, &QLineEdit::textEdited, this, &COptionsDlg::OnNameEdited);
    connect(sizeEdit, &QLineEdit::textEdited, this, &COptionsDlg::OnSizeEdited);
    connect(commentEdit, &QPlainTextEdit::textChanged, this, &COptionsDlg::OnCommentChanged);
}

QWidget *COptionsDlg::Place(QWidget *control, int x, int y, int width, int height)
{
    placements.push_back({control, QRect(x, y, width, height)});
    return control;
}

void COptionsDlg::LayOut()
{
    // Every text the dialog shows at its widest: labels, buttons, list items, and the widest value of
    // the size box.
    QStringList texts = {QStringLiteral("999")};
    for (const Placement &placed : placements) {
        if (const auto *label = qobject_cast<QLabel *>(placed.control))
            texts << label->text();
        else if (const auto *button = qobject_cast<QPushButton *>(placed.control))
            texts << button->text();
        else if (const auto *list = qobject_cast<QComboBox *>(placed.control))
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
    }
    const QSizeF growth = FontGrowth(font(), texts);
    for (const Placement &placed : placements)
        placed.control->setGeometry(StretchedRect(placed.units, growth));
    // The comment box holds as many lines as its height shows, and the note on a refused break counts
    // four: in a font larger than the shell's it shows four whole lines and not the top of a fifth.
    const int spacing = QFontMetrics(font()).lineSpacing();
    if (spacing > QFontMetrics(ShellFont()).lineSpacing()) {
        const int margin = static_cast<int>(commentEdit->document()->documentMargin());
        QRect box = commentEdit->geometry();
        box.setHeight(2 * commentEdit->frameWidth() + margin + (kCommentLines + 1) * spacing - 1);
        commentEdit->setGeometry(box);
    }
    setFixedSize(StretchedRect(QRect(0, 0, 276, 118), growth).size());
}

void COptionsDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange && !placements.empty())
        LayOut();
}

bool COptionsDlg::OnInitDialog()
{
    FillSorted(*linesList, kLineTypes);
    FillSorted(*linksList, kLinkTypes);

    SelectItem(*linksList, details.links, details.linksIndex);
    SelectItem(*linesList, details.lines, details.linesIndex);

    sizeEdit->setText(FromCp1251(details.size));
    // Read back from the box rather than from details, so the first comparison starts from what
    // the box really holds.
    sizeText = sizeEdit->text();
    nameEdit->setText(FromCp1251(details.name));
    nameText = nameEdit->text();

    storedComment = FromCp1251(details.comment);
    // Keeps OnCommentChanged from treating the loaded text as typed and changing storedComment.
    loadingComment = true;
    commentEdit->setPlainText(ShownText(storedComment));
    loadingComment = false;
    commentText = CommentOf(*commentEdit);

    okButton->setFocus();
    return true;
}

void COptionsDlg::OnOK()
{
    details.size = ToCp1251(sizeEdit->text());
    details.name = ToCp1251(nameEdit->text());
    // No selection is stored as an empty text with position -1, which SelectItem turns into no
    // selection again.
    details.lines = linesList->currentIndex() < 0 ? std::string() : ToCp1251(linesList->currentText());
    details.links = linksList->currentIndex() < 0 ? std::string() : ToCp1251(linksList->currentText());
    // Taken from storedComment, not from the box, whose text has lost the difference between kinds
    // of line break.
    details.comment = ToCp1251(storedComment);
    details.linksIndex = linksList->currentIndex();
    details.linesIndex = linesList->currentIndex();
    accept();
}

void COptionsDlg::keyPressEvent(QKeyEvent *event)
{
    // Only keys the focused control has not taken arrive here; the comment box takes a plain Enter
    // itself, as a line break. The keypad's Enter carries KeypadModifier, so that counts as plain
    // too.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (enter && plain) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else
            OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}

void COptionsDlg::Beep()
{
    QApplication::beep();
}

void COptionsDlg::OnNameEdited()
{
    ApplyRule(*nameEdit, kNameRule, nameText);
}

void COptionsDlg::OnSizeEdited()
{
    ApplyRule(*sizeEdit, kSizeRule, sizeText);
}

void COptionsDlg::OnCommentChanged()
{
    if (loadingComment)
        return;
    const QString after = CommentOf(*commentEdit);
    TypingRule rule = kCommentRule;
    rule.lines = VisibleLines(*commentEdit);
    const TypedEdit typed = ExamineEdit(rule, commentText, after, commentEdit->textCursor().position());
    if (typed.breakRefused) {
        // Without a sign the words typed next would silently join the last line.
        Beep();
        ShowNote(*commentEdit, tr("Комментарий не может быть длиннее четырёх строк"));
    } else if (typed.limitRefused) {
        // Typing stopping at the limit without a word looks like a keyboard fault.
        Beep();
        ShowNote(*commentEdit, tr("Комментарий не может быть длиннее 255 знаков"));
    } else {
        ExplainRefusal(*commentEdit, after, typed);
    }
    if (typed.kept.size() != typed.typedLength || ApplyEdit(after, typed) != after) {
        // The correction joins the user's own edit, so one undo takes back both.
        QTextCursor cursor(commentEdit->document());
        loadingComment = true;
        cursor.joinPreviousEditBlock();
        cursor.setPosition(typed.position);
        cursor.setPosition(typed.position + typed.typedLength, QTextCursor::KeepAnchor);
        cursor.insertText(typed.kept);
        cursor.endEditBlock();
        loadingComment = false;
        commentEdit->setTextCursor(cursor);
    }
    const qsizetype removed = commentText.size() - (after.size() - typed.typedLength);
    storedComment = ReplaceShown(storedComment, typed.position, removed, typed.kept);
    commentText = CommentOf(*commentEdit);
}
