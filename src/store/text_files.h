#pragma once
// Reading and writing the store's text files in the working directory.
// In memory a memo text separates its lines with '\n'; the files hold CR LF. CR LF, a lone CR and a
// lone LF each end a line; every other byte, NUL included, is a character of the text. Writes are
// atomic: the old file or the new, never half.

#include <QByteArray>
#include <QString>
#include <QStringList>

class SafeFile;

// The most text a memo takes, in characters; more raises "Text exceeds memo capacity".
inline constexpr qsizetype kMemoCapacity = qsizetype(64) * 1024 * 1024;
// The most items a list takes, and at most kMemoCapacity characters in all; more raises
// "Unable to insert a line".
inline constexpr qsizetype kListCapacity = 100000;

// The path of a store file: an existing file whose name matches with letter case ignored, else the name.
QString storePath(const QString &name);
bool storeFileExists(const QString &name);

// Only regular files are read or written (safe_file.h); anything else raises "<name> is not a regular file".
// Raise "Cannot open file <name>" or "Text exceeds memo capacity". crLfOnly, when given, tells whether
// every line break in the file was CR LF, as the diary writes them.
QString readMemoFile(const QString &name, bool *crLfOnly = nullptr);
// Raises "Cannot open file <name>" or "Unable to insert a line".
QStringList readListFile(const QString &name);

// Raise "Cannot create file <name>" or "Stream write error", and keep the old file then.
void writeMemoFile(const QString &name, const QString &text);
void writeListFile(const QString &name, const QStringList &items);

// The same into a file opened for its new text, which it holds once committed. Raise "Stream write error".
void writeMemoText(SafeFile &file, QStringView text);
void writeListItems(SafeFile &file, const QStringList &items);
// The bytes those put in a file.
QByteArray memoTextBytes(QStringView text);
QByteArray listItemBytes(const QStringList &items);
// True when the store file called name is a regular file that holds exactly bytes.
bool storeFileHolds(const QString &name, QByteArrayView bytes);
