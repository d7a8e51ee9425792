#include "store/journal_replay.h"

#include <QFile>

#include <cstring>
#include <vector>

std::optional<LeftJournal> readLeftJournal(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    LeftJournal left;
    left.parsed = parseJournal(file.readAll());
    left.segments = segmentsOf(left.parsed.records);
    return left;
}

std::array<JournalSegment, 6> segmentsOf(const QList<JournalRecord> &records)
{
    std::array<JournalSegment, 6> segments;
    for (const JournalRecord &record : records) {
        std::visit(
            [&segments](const auto &r) {
                using R = std::decay_t<decltype(r)>;
                JournalSegment &segment = segments[std::size_t(r.file)];
                if constexpr (std::is_same_v<R, JournalBase>) {
                    segment = JournalSegment{r, {}, {}};
                } else if constexpr (std::is_same_v<R, JournalEdit>) {
                    segment.edits.append(r);
                } else {
                    segment.lines = r.lines;
                }
            },
            record);
    }
    return segments;
}

// The edits go through a gap buffer: typing stays near one place, so moving the gap costs little where
// replacing inside a 20 MB string would move its whole tail each time.
std::optional<QString> applyEdits(const QString &text, const QList<JournalEdit> &edits)
{
    if (edits.isEmpty()) return text;
    qsizetype added = 0;
    for (const JournalEdit &edit : edits)
        added += edit.added.size();
    // The gap is as large as all the text added, so it never has to grow.
    std::vector<char16_t> buffer(std::size_t(text.size() + added));
    std::memcpy(buffer.data(), text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    char16_t *b = buffer.data();
    qsizetype gapStart = text.size();
    qsizetype gapEnd = qsizetype(buffer.size());
    qsizetype length = text.size();
    for (const JournalEdit &edit : edits) {
        if (edit.position < 0 || edit.removed < 0 || edit.position > length || edit.removed > length - edit.position)
            return std::nullopt;
        if (edit.position < gapStart) {
            const qsizetype n = gapStart - edit.position;
            std::memmove(b + gapEnd - n, b + edit.position, std::size_t(n) * sizeof(char16_t));
            gapEnd -= n;
        } else if (edit.position > gapStart) {
            const qsizetype n = edit.position - gapStart;
            std::memmove(b + gapStart, b + gapEnd, std::size_t(n) * sizeof(char16_t));
            gapEnd += n;
        }
        gapStart = edit.position;
        gapEnd += edit.removed;
        std::memcpy(b + gapStart, edit.added.utf16(), std::size_t(edit.added.size()) * sizeof(char16_t));
        gapStart += edit.added.size();
        length += edit.added.size() - edit.removed;
    }
    QString result(length, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    std::memcpy(out, b, std::size_t(gapStart) * sizeof(char16_t));
    std::memcpy(out + gapStart, b + gapEnd, std::size_t(length - gapStart) * sizeof(char16_t));
    return result;
}
