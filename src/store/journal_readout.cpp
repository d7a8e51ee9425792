/*
 * Turns leftover journal records into headed plain text, one part per file or record, parts set
 * apart by a blank line. Where the records are whole, a memo's edits are replayed on its base
 * text, or on filler of the same length when that text is gone, and the filler is then folded into
 * marks. Records from past a damaged part are listed one by one, not replayed.
 */
#include "store/journal_readout.h"

namespace {

// Stands for a character of a version the diary no longer has: a noncharacter, never typed.
constexpr char16_t kUnknown = 0xFFFF;

// Each unbroken run of filler becomes one mark: "ab" put in at 3 of an unknown text of 5 gives a
// mark for 3 characters, "ab", then a mark for 2.
QString markUnknown(const QString &text, const QString &name)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != QChar(kUnknown)) {
            out += text[i++];
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && text[i] == QChar(kUnknown))
            ++i;
        out += QStringLiteral("[... %1 characters of %2 as it was then ...]").arg(i - start).arg(name);
    }
    return out;
}

} // namespace

QString journalReadout(const LeftJournal &left, const QList<StoreFile> &files,
                       const std::function<std::optional<QString>(const JournalBase &)> &baseText)
{
    QStringList parts;
    for (StoreFile file : files) {
        const JournalSegment &segment = left[file];
        if (!segment.holdsChanges()) continue;
        const QString name = storeFileName(file);
        QString heading = QStringLiteral("=== %1 (%2)").arg(shownName(file, ShownAs::Holder), name);
        QString body;
        // Lines are a whole state in themselves, so they need no base.
        if (segment.lines) {
            body = segment.lines->join(QLatin1Char('\n'));
        } else {
            const std::optional<QString> known = segment.base ? baseText(*segment.base) : std::nullopt;
            const qsizetype length = segment.base ? qsizetype(segment.base->length) : 0;
            // The filler has the base's length, so positions are checked against the same bounds
            // as in the real text.
            const std::optional<QString> text =
                applyEdits(known ? *known : QString(length, QChar(kUnknown)), segment.edits);
            if (!text) continue;
            if (!known) heading += QStringLiteral(", with what the file held then marked [...]");
            body = known ? *text : markUnknown(*text, name);
        }
        parts << heading + QStringLiteral(" ===\n") + body;
    }
    return parts.join(QStringLiteral("\n\n"));
}

QString pastDamageReadout(const QList<JournalRecord> &records)
{
    QStringList parts;
    for (const JournalRecord &record : records) {
        // An edit that only removed has no text to show; bases and announced versions are passed
        // over too.
        if (const auto *edit = std::get_if<JournalEdit>(&record); edit && !edit->added.isEmpty()) {
            parts << QStringLiteral("=== typed in %1 (%2) at character %3, after a damaged part of the journal ===\n")
                             .arg(shownName(edit->file, ShownAs::Holder), storeFileName(edit->file))
                             .arg(edit->position) +
                         edit->added;
        } else if (const auto *lines = std::get_if<JournalLines>(&record)) {
            parts << QStringLiteral("=== %1 (%2), after a damaged part of the journal ===\n")
                             .arg(shownName(lines->file, ShownAs::Holder), storeFileName(lines->file)) +
                         lines->lines.join(QLatin1Char('\n'));
        }
    }
    return parts.join(QStringLiteral("\n\n"));
}
