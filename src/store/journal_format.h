#pragma once
// The recovery journal's records, and their bytes in the journal file.
//
// The file: the 8 bytes "DTJRNL1\n", then records one after the other. A record:
//     u32 n | n bytes of body | u32 CRC-32 of the n and the body
// (numbers little-endian), so each record says where it ends and a record cut short by a crash, or
// garbled, is seen as such: reading stops there and keeps what came before. A body is one byte of
// kind, one byte of store file (StoreFile's order), then:
//     'B' base:  u8 read, u8 exists, i64 size, i64 modified, u64 node, i64 length
//                The version of the store file that the records after it build on, as the diary read
//                or last wrote it, and the length of its text in the diary (characters, or items).
//                Records before a file's last base are already in that file.
//     'E' edit:  i64 position, i64 removed, u32 bytes, UTF-8 text
//                At position (in the memo text, lines separated by '\n') that many characters were
//                replaced by the text.
//     'L' lines: u32 count, then per line u32 bytes and UTF-8 text
//                The whole list, or the five settings lines, as they are now.
//     'N' next:  i64 size, i64 modified, u64 node, i64 length
//                The version the store file is about to become: the shut-down's new text is on disk
//                beside the file and is renamed over it next. Once the file is that version, the
//                records before this one are in it and those after it build on it; until then it is
//                still its last base.
//     'G' grown: as 'N', then u32 bytes and the bytes
//                The version the store file is about to become by those bytes written at its end, in
//                place: its last base is the first size - bytes of it. A run killed while it writes them
//                leaves the file between the two, which the next start cuts back to the base.

#include "store/file_identity.h"
#include "store/store_ledger.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <variant>

struct JournalBase {
    StoreFile file;
    bool read = false;
    FileIdentity identity;
    qint64 length = 0;
};

struct JournalEdit {
    StoreFile file;
    qint64 position = 0;
    qint64 removed = 0;
    QString added;
};

struct JournalLines {
    StoreFile file;
    QStringList lines;
};

struct JournalNext {
    StoreFile file;
    FileIdentity identity;
    qint64 length = 0;
    QByteArray appended; // the bytes it grows by in place ('G'); none when renamed over it ('N')
};

using JournalRecord = std::variant<JournalBase, JournalEdit, JournalLines, JournalNext>;

QByteArray journalHeader();
void appendRecord(QByteArray &out, const JournalRecord &record);

struct ParsedJournal {
    bool ours = false;  // the file begins with the journal's header
    bool blank = false; // empty, or cut inside its header: nothing was ever recorded in it
    QList<JournalRecord> records;
    qsizetype wholeEnd = 0; // where the last whole record ends
    bool cut = false;       // bytes after wholeEnd that form no whole record
    // Whole records found past a damaged part (a bad disk block, not a crash's cut): they may build on
    // what the damage took, so they are not taken back, but their text is still the user's.
    QList<JournalRecord> pastDamage;
    bool damageLeftUnread = false; // the search past the damage stopped before the end, which may hold more
};

ParsedJournal parseJournal(QByteArrayView bytes);
