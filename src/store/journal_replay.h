#pragma once
// Reading back the journal of a run that did not end normally.

#include "store/journal_format.h"

#include <array>
#include <optional>

// What the journal holds for one store file past the file's last base: the changes not yet in it.
struct JournalSegment {
    std::optional<JournalBase> base;
    QList<JournalEdit> edits;         // a memo's
    std::optional<QStringList> lines; // a list's or the settings' last state
    // The version the shut-down was putting in its place, and how much of the above it holds.
    std::optional<JournalBase> next;
    qsizetype editsInNext = 0;
    bool linesInNext = false;
    QByteArray nextAppended; // what next adds to the end of base in place; empty when it replaces it

    bool holdsChanges() const { return !edits.isEmpty() || lines.has_value(); }
    // The changes as they build on next: those recorded after it.
    JournalSegment afterNext() const;
};

struct LeftJournal {
    ParsedJournal parsed;
    std::array<JournalSegment, storeFileCount> segments;
    const JournalSegment &operator[](StoreFile file) const { return segments[std::size_t(file)]; }
};

// The journal at path, or none when there is no such file.
std::optional<LeftJournal> readLeftJournal(const QString &path);
std::array<JournalSegment, storeFileCount> segmentsOf(const QList<JournalRecord> &records);

// The text with the edits made in order, or none when an edit does not fit it (not this text's journal).
std::optional<QString> applyEdits(const QString &text, const QList<JournalEdit> &edits);
