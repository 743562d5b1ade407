#include "app/OptionsDlg.h"

#include "app/DialogGeometry.h"
#include "app/SurfaceDrawing.h"
#include "order/Cp1251.h"

#include <QApplication>
#include <QComboBox>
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
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// The box has no vertical scrolling: it holds the lines its height shows.
int VisibleLines(const QPlainTextEdit &edit)
{
    const qreal margin = edit.document()->documentMargin();
    const int height = edit.viewport()->height() - static_cast<int>(2 * margin);
    return std::max(1, height / edit.fontMetrics().lineSpacing());
}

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

void ApplyRule(QLineEdit &edit, const TypingRule &rule, QString &lastText)
{
    const QString after = edit.text();
    const TypedEdit typed = ExamineEdit(rule, lastText, after, edit.cursorPosition());
    ExplainRefusal(edit, after, typed);
    const QString result = ApplyEdit(after, typed);
    if (result != after) {
        edit.setText(result);
        edit.setCursorPosition(typed.position + static_cast<int>(typed.kept.size()));
    }
    lastText = result;
}

QLabel *AddLabel(QWidget *dialog, const QString &text, QRect rect)
{
    auto *label = new QLabel(text, dialog);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

COptionsDlg::COptionsDlg(OrderDetails &details, QWidget *parent) : QDialog(parent), details(details)
{
    setWindowTitle(tr("Опции"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setPalette(ShellPalette());
    setFixedSize(DialogRect(0, 0, 276, 118).size());

    CreateControls();
    OnInitDialog();
}

void COptionsDlg::CreateControls()
{
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("1"));
    okButton->setGeometry(DialogRect(130, 97, 50, 14));

    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("2"));
    cancelButton->setGeometry(DialogRect(218, 97, 50, 14));

    for (QPushButton *button : {okButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("1022"));
    nameEdit->setGeometry(DialogRect(47, 7, 87, 13));

    AddLabel(this, tr("Купол:"), DialogRect(7, 7, 35, 11));
    AddLabel(this, tr("Стропы:"), DialogRect(23, 29, 34, 10));

    linesList = new QComboBox(this);
    linesList->setObjectName(QStringLiteral("1020"));
    linesList->setGeometry(DialogRect(23, 41, 108, kClosedListHeight));

    AddLabel(this, tr("Размер:"), DialogRect(133, 7, 36, 13));

    sizeEdit = new QLineEdit(this);
    sizeEdit->setObjectName(QStringLiteral("1023"));
    sizeEdit->setGeometry(DialogRect(175, 7, 23, 13));

    linksList = new QComboBox(this);
    linksList->setObjectName(QStringLiteral("1032"));
    linksList->setGeometry(DialogRect(23, 74, 103, kClosedListHeight));

    AddLabel(this, tr("Линки:"), DialogRect(23, 60, 47, 9));

    commentEdit = new QPlainTextEdit(this);
    commentEdit->setObjectName(QStringLiteral("1036"));
    commentEdit->setGeometry(DialogRect(145, 41, 114, 45));
    commentEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    commentEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    commentEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    commentEdit->setTabChangesFocus(true);

    AddLabel(this, tr("Комментарий:"), DialogRect(143, 29, 94, 8));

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

bool COptionsDlg::OnInitDialog()
{
    FillSorted(*linesList, kLineTypes);
    FillSorted(*linksList, kLinkTypes);

    SelectItem(*linksList, details.links, details.linksIndex);
    SelectItem(*linesList, details.lines, details.linesIndex);

    sizeEdit->setText(FromCp1251(details.size));
    sizeText = sizeEdit->text();
    nameEdit->setText(FromCp1251(details.name));
    nameText = nameEdit->text();

    storedComment = FromCp1251(details.comment);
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
    details.lines = linesList->currentIndex() < 0 ? std::string() : ToCp1251(linesList->currentText());
    details.links = linksList->currentIndex() < 0 ? std::string() : ToCp1251(linksList->currentText());
    details.comment = ToCp1251(storedComment);
    details.linksIndex = linksList->currentIndex();
    details.linesIndex = linesList->currentIndex();
    accept();
}

void COptionsDlg::keyPressEvent(QKeyEvent *event)
{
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
