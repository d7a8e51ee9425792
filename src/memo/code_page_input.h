#pragma once
// What the user brings into a memo or a field, as the store will keep it: characters the files' code page
// cannot hold become "?" as they are typed, composed, pasted or dropped, so what is seen is what is saved,
// and NULs are left out (no keyboard gives one, and many programs stop reading a file at it).

#include <QString>

class QLineEdit;

QString enteredText(QStringView text);
// The same, with each CR LF, CR or LF brought in given as lineBreak.
QString enteredText(QStringView text, QChar lineBreak);

// The same for an edit field whose text reaches the store, which also never holds a line break: each
// CR LF, CR or LF brought in becomes a space. A text the program sets is kept as it is.
void keepToCodePage(QLineEdit *field);
