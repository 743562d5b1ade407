#pragma once

#include <QString>

// What the user may type into one edit box. The limits count characters of the stored
// Windows-1251 text, where a line break is CR LF.
struct TypingRule {
    int limit = 0;
    bool capitals = false;   // typed letters become capitals
    bool digitsOnly = false; // only 0 to 9 can be typed
    bool breaksCountTwo = false;
    int lines = 0; // a line break that would make more lines than this is refused; 0: no such bound
    // A paste (or any edit putting in more than one character) that would pass the limit is refused
    // whole rather than cut, so that no text is stored with its end silently lost.
    bool pasteWholeOrNothing = false;
};

// One user edit, found by comparing the text before and after it: the characters put in at position,
// and what the rule lets stay in their place.
struct TypedEdit {
    int position = 0;
    int typedLength = 0;
    QString kept;
    bool breakRefused = false; // a line break was left out because the text has all the lines it may
    bool limitRefused = false; // something typed was left out because the text has all the room it may
};

// The rules hold for typing and pasting only: deletions always stand, and a text that was already
// over the limit (or the lines) stays so, though nothing more (no further break) can be added to it.
// Characters that Windows-1251 cannot hold are never kept.
TypedEdit ExamineEdit(const TypingRule &rule, const QString &before, const QString &after, int cursorAfter);

// The text after the edit with only the kept characters in place of the typed ones.
QString ApplyEdit(const QString &after, const TypedEdit &edit);

int StoredLength(const TypingRule &rule, const QString &text);

// A multi-line text put into a box with its breaks as stored (CR LF, or a lone CR or LF from a file)
// is shown with '\n' breaks. ReplaceShown applies an edit of the shown text (removed characters from
// position replaced by text) to the stored one: the characters around it keep their stored form, the
// breaks put in are CR LF. A text nobody edits stays exactly as it was put in.
QString ShownText(const QString &stored);
QString ReplaceShown(const QString &stored, qsizetype position, qsizetype removed, const QString &text);
