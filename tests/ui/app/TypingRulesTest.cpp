#include "app/TypingRules.h"

#include <QTest>

namespace {

constexpr TypingRule kName{20, true, false, false};
constexpr TypingRule kSize{3, false, true, false};
constexpr TypingRule kComment{255, false, false, true, 0, true};

// A name that is neither "name" nor "size" gets the comment rule, so a misspelt rule in a row does
// not fail by itself.
TypingRule RuleNamed(const QString &name)
{
    if (name == u"name")
        return kName;
    if (name == u"size")
        return kSize;
    return kComment;
}

} // namespace

class TypingRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void edits_data();
    void edits();
    void breaksPastTheLines_data();
    void breaksPastTheLines();
    void pastTheLimit_data();
    void pastTheLimit();
    void storedLength_data();
    void storedLength();
    void replaceShown_data();
    void replaceShown();
};

void TypingRulesTest::edits_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Cursors count UTF-16 units, as QString does, so "x😀y" puts the cursor at 4.
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursorResult");

    QTest::newRow("capital typed") << "name"
                                   << "AB"
                                   << "ABc" << 3 << "ABC" << 3;
    QTest::newRow("capital in the middle") << "name"
                                           << "AC"
                                           << "AbC" << 2 << "ABC" << 2;
    // The cursor tells where in a run of equal letters the typing went.
    QTest::newRow("insert in a run") << "name"
                                     << "ab"
                                     << "abb" << 2 << "aBb" << 2;
    QTest::newRow("cyrillic capital") << "name"
                                      << ""
                                      << "ё" << 1 << "Ё" << 1;
    // The Unicode capital of the micro sign is the Greek capital Mu, another letter, so raising to
    // capitals must leave this one as typed.
    QTest::newRow("micro sign kept") << "name"
                                     << ""
                                     << "µ" << 1 << "µ" << 1;
    QTest::newRow("name at limit") << "name" << QString(20, u'A') << QString(20, u'A') + u'b' << 21
                                   << QString(20, u'A') << 20;
    // 18 + 3 is one over 20: the paste loses its last letter, and the two that stay are still
    // raised to capitals.
    QTest::newRow("paste cut to fit")
        << "name" << QString(18, u'A') << QString(18, u'A') + "xyz" << 21 << QString(18, u'A') + "XY" << 20;
    // The selected letter is gone before the new one is counted, 20 - 1 + 1 = 20, so a full field
    // still takes a replacement.
    QTest::newRow("replace selection at limit")
        << "name" << QString(20, u'A') << QString(19, u'A') + u'b' << 20 << QString(19, u'A') + u'B' << 20;
    // A text that is already too long is neither cut nor raised to capitals; only the new letter
    // is turned away.
    QTest::newRow("over limit refuses more")
        << "name" << QString(25, u'a') << QString(25, u'a') + u'b' << 26 << QString(25, u'a') << 25;
    // 24 is still over 20, but a deletion must pass or a text that is too long could never be
    // shortened.
    QTest::newRow("over limit deletes")
        << "name" << QString(25, u'a') << QString(24, u'a') << 24 << QString(24, u'a') << 24;
    QTest::newRow("unencodable refused") << "name"
                                         << "A"
                                         << "A✓" << 2 << "A" << 1;
    // The emoji takes two QChars, and both halves must go: 4 units become "XY" with the cursor at
    // 2.
    QTest::newRow("surrogate pair refused") << "name"
                                            << ""
                                            << "x😀y" << 4 << "XY" << 2;
    QTest::newRow("digit") << "size"
                           << "1"
                           << "12" << 2 << "12" << 2;
    QTest::newRow("letter refused") << "size"
                                    << "1"
                                    << "1a" << 2 << "1" << 1;
    // Refused characters are dropped one by one and the digits around them close up, so a mixed
    // paste is not refused whole.
    QTest::newRow("digits of a paste") << "size"
                                       << ""
                                       << "1a2 b3" << 6 << "123" << 3;
    QTest::newRow("fourth digit refused") << "size"
                                          << "123"
                                          << "1234" << 4 << "123" << 3;
    // Only the typed part is held to the rule; the "x" was there before and stays.
    QTest::newRow("loaded non-digits stay") << "size"
                                            << "x"
                                            << "x1" << 2 << "x1" << 2;
    // 253 + 2 = 255, just at the limit.
    QTest::newRow("break counts two") << "comment" << QString(253, u'x') << QString(253, u'x') + u'\n' << 254
                                      << QString(253, u'x') + u'\n' << 254;
    // 254 + 2 = 256, so the break is refused although a single letter would still fit.
    QTest::newRow("break over limit")
        << "comment" << QString(254, u'x') << QString(254, u'x') + u'\n' << 255 << QString(254, u'x') << 254;
    // 126 breaks and "x" count 126 * 2 + 1 = 253, and "y" makes 254.
    QTest::newRow("char fits after breaks")
        << "comment" << QString(126, u'\n') + u'x' << QString(126, u'\n') + "xy" << 128
        << QString(126, u'\n') + "xy" << 128;
    // 127 * 2 + 1 = 255 is already full, though the text holds just 128 characters.
    QTest::newRow("char past breaks") << "comment" << QString(127, u'\n') + u'x' << QString(127, u'\n') + "xy"
                                      << 129 << QString(127, u'\n') + u'x' << 128;
    QTest::newRow("comment keeps case") << "comment"
                                        << ""
                                        << "abc" << 3 << "abc" << 3;
    QTest::newRow("chinese refused") << "comment"
                                     << "a"
                                     << "a中" << 2 << "a" << 1;
}

void TypingRulesTest::edits()
{
    QFETCH(QString, rule);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QFETCH(QString, result);
    QFETCH(int, cursorResult);

    const TypedEdit edit = ExamineEdit(RuleNamed(rule), before, after, cursorAfter);
    // The edit is applied to the text after typing, not to the one before, so its position refers
    // to that text.
    QCOMPARE(ApplyEdit(after, edit), result);
    // The cursor belongs just behind the kept text: "1a2 b3" typed into an empty field keeps
    // "123", which gives 0 + 3.
    QCOMPARE(edit.position + edit.kept.size(), cursorResult);
}

// What is refused for the length: typing past it in any box, and in the comment a paste that would pass
// it, whole; deletions and refused characters of another kind are no refusal for the length.
void TypingRulesTest::pastTheLimit_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("refused");

    const QString full(255, u'x');
    const QString almost(250, u'x');
    QTest::newRow("typing the last character")
        << "comment" << QString(254, u'x') << full << 255 << full << false;
    QTest::newRow("typing past the limit") << "comment" << full << full + u'y' << 256 << full << true;
    QTest::newRow("typing in the middle of a full comment")
        << "comment" << full << QString(100, u'x') + u'y' + QString(155, u'x') << 101 << full << true;
    QTest::newRow("a paste that just fits")
        << "comment" << almost << almost + "abcde" << 255 << almost + "abcde" << false;
    QTest::newRow("a paste one past is refused whole")
        << "comment" << almost << almost + "abcdef" << 256 << almost << true;
    // Its break counts two, so the paste is five characters and one too many.
    QTest::newRow("a paste with a break one past")
        << "comment" << almost << almost + "ab\ncd" << 256 << almost << true;
    QTest::newRow("a paste over a selection that makes room")
        << "comment" << full << QString(245, u'x') + "0123456789" << 255 << QString(245, u'x') + "0123456789"
        << false;
    QTest::newRow("deleting from a loaded text past the limit")
        << "comment" << QString(300, u'x') << QString(299, u'x') << 299 << QString(299, u'x') << false;
    QTest::newRow("a character it cannot hold at the limit")
        << "comment" << full << full + u'✓' << 256 << full << false;
    // The name box keeps what fits of a paste, as it always did.
    QTest::newRow("a paste into the name is cut")
        << "name" << QString(18, u'A') << QString(18, u'A') + "xyz" << 21 << QString(18, u'A') + "XY" << true;
}

void TypingRulesTest::pastTheLimit()
{
    QFETCH(QString, rule);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QFETCH(QString, result);
    QFETCH(bool, refused);

    const TypedEdit edit = ExamineEdit(RuleNamed(rule), before, after, cursorAfter);
    QCOMPARE(ApplyEdit(after, edit), result);
    QCOMPARE(edit.limitRefused, refused);
}

void TypingRulesTest::breaksPastTheLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<QString>("result");
    // True just where a break was turned away by the bound on lines, whatever became of the rest
    // of the edit.
    QTest::addColumn<bool>("refused");

    QTest::newRow("break on the last line") << 4 << "a\nb\nc\nd"
                                            << "a\nb\nc\nd\n"
                                            << 8 << "a\nb\nc\nd" << true;
    // The empty line behind the last break counts: "a\nb\nc\n" is four lines and still fits.
    QTest::newRow("break making the last line") << 4 << "a\nb\nc"
                                                << "a\nb\nc\n"
                                                << 6 << "a\nb\nc\n"
                                                << false;
    QTest::newRow("break in a full box") << 4 << "a\nb\nc\nd"
                                         << "a\n\nb\nc\nd" << 2 << "a\nb\nc\nd" << true;
    // Four lines allow three breaks and one is there, so two of the pasted three pass. The third
    // is dropped, "y" and "z" join up, and the refusal is still reported.
    QTest::newRow("paste with a break too many") << 4 << "a\nb"
                                                 << "a\nb\nx\ny\nz" << 9 << "a\nb\nx\nyz" << true;
    QTest::newRow("letter in a full box") << 4 << "a\nb\nc\nd"
                                          << "a\nb\nc\ndx" << 8 << "a\nb\nc\ndx" << false;
    // Five lines are over the bound from the start; taking a break out passes and is no refusal.
    QTest::newRow("break deleted from a loaded text") << 4 << "a\nb\nc\nd\ne"
                                                      << "a\nb\nc\nde" << 7 << "a\nb\nc\nde" << false;
    // A selection over a break, replaced by one, leaves room for it.
    QTest::newRow("break over a selected break") << 4 << "a\nb\nc\nd"
                                                 << "a\nb\n\n"
                                                 << 5 << "a\nb\n\n"
                                                 << false;
    // Past the length limit a break is refused for its length, not for the lines.
    QTest::newRow("break over the length limit")
        << 4 << QString(254, u'x') << QString(254, u'x') + u'\n' << 255 << QString(254, u'x') << false;
    QTest::newRow("no bound on the lines") << 0 << "a\nb\nc\nd"
                                           << "a\nb\nc\nd\n"
                                           << 8 << "a\nb\nc\nd\n"
                                           << false;
}

void TypingRulesTest::breaksPastTheLines()
{
    QFETCH(int, lines);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QFETCH(QString, result);
    QFETCH(bool, refused);

    TypingRule rule = kComment;
    // The length limit and the count of two for a break stay those of a comment; just the bound on
    // lines varies, and 0 means no bound.
    rule.lines = lines;
    const TypedEdit edit = ExamineEdit(rule, before, after, cursorAfter);
    QCOMPARE(ApplyEdit(after, edit), result);
    QCOMPARE(edit.breakRefused, refused);
}

void TypingRulesTest::storedLength_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");

    QTest::newRow("empty") << "comment"
                           << "" << 0;
    // Two letters and two breaks of two each: 2 + 4 = 6.
    QTest::newRow("breaks in a comment") << "comment"
                                         << "a\nb\n"
                                         << 6;
    QTest::newRow("breaks elsewhere") << "name"
                                      << "a\nb" << 3;
    // Each Cyrillic letter counts as one, not as the two bytes it takes in UTF-8.
    QTest::newRow("cyrillic") << "name"
                              << "КУПОЛ" << 5;
}

void TypingRulesTest::storedLength()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(int, length);
    QCOMPARE(StoredLength(RuleNamed(rule), text), length);
}

void TypingRulesTest::replaceShown_data()
{
    QTest::addColumn<QString>("stored");
    // The position and the removed count refer to the shown text, where a break of any kind is one
    // character.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    // An empty edit must not bring the mixed breaks of a loaded text into one form.
    QTest::newRow("nothing") << "a\rb\nc\r\nd" << 2 << 0 << ""
                             << "a\rb\nc\r\nd";
    // A typed break is stored as CR LF, while the lone LF that was there stays as it is.
    QTest::newRow("break typed at the end") << "a\nb" << 3 << 0 << "\n"
                                            << "a\nb\r\n";
    QTest::newRow("break typed after a lone one") << "a\nb" << 2 << 0 << "\n"
                                                  << "a\n\r\nb";
    QTest::newRow("line typed between lone breaks") << "a\rb\rc" << 2 << 0 << "x\n"
                                                    << "a\rx\r\nb\rc";
    // One shown character is removed, but both CR and LF must leave the stored text.
    QTest::newRow("CR LF break deleted") << "a\r\nb" << 1 << 1 << ""
                                         << "ab";
    QTest::newRow("lone break replaced") << "a\rb" << 1 << 1 << "\n"
                                         << "a\r\nb";
    // The five stored characters show as four, so 4 covers the whole text.
    QTest::newRow("everything replaced") << "a\rb\r\n"
                                         << 0 << 4 << "x"
                                         << "x";
}

void TypingRulesTest::replaceShown()
{
    QFETCH(QString, stored);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, text);
    QFETCH(QString, result);
    const QString replaced = ReplaceShown(stored, position, removed, text);
    QCOMPARE(replaced, result);
    // The same edit made directly on the shown text must agree with the stored result as shown.
    // The copy is not const because QString::replace changes it in place.
    QString shown = ShownText(stored);
    QCOMPARE(ShownText(replaced), shown.replace(position, removed, text));
}

QTEST_APPLESS_MAIN(TypingRulesTest)
#include "TypingRulesTest.moc"
