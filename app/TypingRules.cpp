#include "app/TypingRules.h"

#include "order/Cp1251.h"

#include <algorithm>
#include <vector>

namespace {

bool Keeps(const TypingRule &rule, QChar c)
{
    if (!IsCp1251Encodable(c.unicode()))
        return false;
    return !rule.digitsOnly || (c >= u'0' && c <= u'9');
}

// A capital that the code page cannot hold (µ has only a Greek one) leaves the letter as typed.
QChar Typed(const TypingRule &rule, QChar c)
{
    if (!rule.capitals)
        return c;
    const QChar upper = c.toUpper();
    return IsCp1251Encodable(upper.unicode()) ? upper : c;
}

int CostOf(const TypingRule &rule, QChar c)
{
    return rule.breaksCountTwo && c == u'\n' ? 2 : 1;
}

} // namespace

int StoredLength(const TypingRule &rule, const QString &text)
{
    int length = 0;
    for (const QChar c : text)
        length += CostOf(rule, c);
    return length;
}

TypedEdit ExamineEdit(const TypingRule &rule, const QString &before, const QString &after, int cursorAfter)
{
    const int shorter = static_cast<int>(std::min(before.size(), after.size()));

    // The cursor ends right after what was typed, which places an insertion into a run of equal
    // characters; other edits (undo, drag and drop) are found by the longest common ends.
    int suffix = static_cast<int>(after.size()) - cursorAfter;
    if (suffix < 0 || suffix > shorter || before.right(suffix) != after.right(suffix)) {
        suffix = 0;
        while (suffix < shorter && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
    }
    int prefix = 0;
    while (prefix < shorter - suffix && before[prefix] == after[prefix])
        ++prefix;

    TypedEdit edit;
    edit.position = prefix;
    edit.typedLength = static_cast<int>(after.size()) - suffix - prefix;

    const QString removed = before.mid(prefix, before.size() - suffix - prefix);
    int room = rule.limit - (StoredLength(rule, before) - StoredLength(rule, removed));
    int breakRoom = rule.lines - 1 - static_cast<int>(before.count(u'\n') - removed.count(u'\n'));
    for (const QChar c : after.mid(prefix, edit.typedLength)) {
        if (!Keeps(rule, c))
            continue;
        if (rule.lines > 0 && c == u'\n' && breakRoom-- <= 0) {
            edit.breakRefused = true;
            continue;
        }
        const int cost = CostOf(rule, c);
        if (cost > room) {
            edit.limitRefused = true;
            break;
        }
        room -= cost;
        edit.kept += Typed(rule, c);
    }
    if (edit.limitRefused && rule.pasteWholeOrNothing && edit.typedLength > 1)
        edit.kept.clear();
    return edit;
}

QString ApplyEdit(const QString &after, const TypedEdit &edit)
{
    return after.left(edit.position) + edit.kept + after.mid(edit.position + edit.typedLength);
}

namespace {

// Where each shown character begins in the loaded text, and one entry more for the end.
std::vector<qsizetype> StoredOffsets(const QString &loaded)
{
    std::vector<qsizetype> offsets;
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        offsets.push_back(i);
        if (loaded[i] == u'\r' && i + 1 < loaded.size() && loaded[i + 1] == u'\n')
            ++i;
    }
    offsets.push_back(loaded.size());
    return offsets;
}

} // namespace

QString ShownText(const QString &stored)
{
    QString shown = stored;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QString ReplaceShown(const QString &stored, qsizetype position, qsizetype removed, const QString &text)
{
    const std::vector<qsizetype> offsets = StoredOffsets(stored);
    const auto at = [&](qsizetype shown) {
        return offsets[static_cast<std::size_t>(std::clamp<qsizetype>(shown, 0, offsets.size() - 1))];
    };
    QString put = text;
    put.replace(u'\n', QStringLiteral("\r\n"));
    return stored.left(at(position)) + put + stored.mid(at(position + removed));
}
