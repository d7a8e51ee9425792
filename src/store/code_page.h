#pragma once
// The files' 8-bit code page. On Linux: Windows-1252, its five unassigned bytes (0x81 0x8D 0x8F
// 0x90 0x9D) mapped to the C1 controls of the same number, so every byte survives a read and a write.
// On Windows: the system's ANSI code page.

#include <QByteArray>
#include <QString>

QString decodeCodePage(QByteArrayView bytes);
// A character the code page cannot hold becomes one "?", a surrogate pair included.
QByteArray encodeCodePage(QStringView text);
bool codePageHolds(QChar c);
// The text as the code page would give it back: unholdable characters become "?".
QString toCodePageText(QStringView text);

// How a '\n' of the text is written: as it is, or as the files' CR LF.
enum class LineBreaks { AsIs, CrLf };
// What encodeCodePageInto may write past the end of what it gives.
inline constexpr qsizetype kEncodeSlack = 16;

// The same conversions into the caller's buffer, for files taken piece by piece. Each gives the end of
// what it wrote. out has room for bytes.size() characters, or for two bytes per character of text and
// kEncodeSlack more.
QChar *decodeCodePageInto(QByteArrayView bytes, QChar *out);
char *encodeCodePageInto(QStringView text, char *out, LineBreaks breaks = LineBreaks::AsIs);
// How many leading bytes form whole characters: all of them in a single-byte code page.
qsizetype wholeCharacterBytes(QByteArrayView bytes);
