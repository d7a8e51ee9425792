#pragma once
// A journal that could not be taken back, written out for the user to read: for each store file whose
// changes stayed out, its text as the records leave it, the list's items or the settings lines.

#include "store/journal_replay.h"

#include <functional>

// baseText gives the text a memo's records build on when the diary still has it; without it the text
// is shown with each stretch of that unknown version marked by how many characters it held. Empty when
// none of files holds changes.
QString journalReadout(const LeftJournal &left, const QList<StoreFile> &files,
                       const std::function<std::optional<QString>(const JournalBase &)> &baseText);

// What records found past a damaged part of a journal hold: each edit's added text, each list or the
// settings lines, in the order recorded. Empty when they hold no text.
QString pastDamageReadout(const QList<JournalRecord> &records);
