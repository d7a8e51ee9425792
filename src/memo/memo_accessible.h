#pragma once
// A memo as a screen reader meets it: an editable multi-line text named after its page, whose text,
// caret and selections the reader reads and sets, and which tells the reader of every change.

#include <QString>

class MemoEdit;

void installMemoAccessibility();
// Whether a reader listens; the memo keeps what a change removed only for one that does.
bool memoAccessibilityActive();
void announceMemoReset(MemoEdit *memo, const QString &before);
void announceMemoChange(MemoEdit *memo, qsizetype position, const QString &removed, const QString &added);
void announceMemoCaret(MemoEdit *memo);
