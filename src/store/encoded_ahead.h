#pragma once
// A large memo's file bytes, encoded a few pieces ahead on threads of their own while the caller writes
// the pieces before: the end of the program writes a 20 MB memo again after a change near its start, and
// encoding the text took longer than writing its bytes.

#include <QByteArray>
#include <QStringView>

#include <functional>

using PutBytes = std::function<void(const char *, qsizetype)>;

// Gives put the bytes encodeCodePageInto gives text with CR LF line breaks, in order and on the caller's
// thread, a piece of at most pieceLength characters at a time (a surrogate pair is never cut). What put
// throws reaches the caller once the encoding threads have stopped. False, with nothing given, when no
// thread could be started.
bool putEncodedAhead(QStringView text, qsizetype pieceLength, const PutBytes &put);
