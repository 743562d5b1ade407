#include "app/TypingRules.h"

#include "order/Cp1251.h"

#include <algorithm>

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
    for (const QChar c : after.mid(prefix, edit.typedLength)) {
        if (!Keeps(rule, c))
            continue;
        const int cost = CostOf(rule, c);
        if (cost > room)
            break;
        room -= cost;
        edit.kept += Typed(rule, c);
    }
    return edit;
}

QString ApplyEdit(const QString &after, const TypedEdit &edit)
{
    return after.left(edit.position) + edit.kept + after.mid(edit.position + edit.typedLength);
}
