#pragma once
// An edit field whose text reaches the store takes only characters the files' code page holds:
// any other becomes "?" as it is typed, composed or pasted, so the field shows what will be saved.

class QLineEdit;

void keepToCodePage(QLineEdit *field);
