#include "store/journal_replay.h"

#include "base/large_text.h"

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

std::array<JournalSegment, storeFileCount> segmentsOf(const QList<JournalRecord> &records)
{
    std::array<JournalSegment, storeFileCount> segments;
    for (const JournalRecord &record : records) {
        std::visit(
            [&segments](const auto &r) {
                using R = std::decay_t<decltype(r)>;
                JournalSegment &segment = segments[std::size_t(r.file)];
                if constexpr (std::is_same_v<R, JournalBase>) {
                    segment = JournalSegment{r, {}, {}, {}, 0, false, {}};
                } else if constexpr (std::is_same_v<R, JournalNext>) {
                    segment.next = JournalBase{r.file, true, r.identity, r.length};
                    segment.editsInNext = segment.edits.size();
                    segment.linesInNext = segment.lines.has_value();
                    segment.nextAppended = r.appended;
                } else if constexpr (std::is_same_v<R, JournalEdit>) {
                    segment.edits.append(r);
                } else {
                    segment.lines = r.lines;
                    segment.linesInNext = false;
                }
            },
            record);
    }
    return segments;
}

JournalSegment JournalSegment::afterNext() const
{
    return {next, edits.mid(editsInNext), linesInNext ? std::nullopt : lines, {}, 0, false, {}};
}

namespace {

// A run of the text: characters of the original text, or of the text the edits added.
struct Piece {
    bool added;
    qsizetype start;
    qsizetype length;
};

} // namespace

// The edits go through a piece table: the text is a list of runs of the original and of what was
// added, and an edit splits and drops runs, never moving the text itself, so an edit costs the same
// near the end of a 20 MB diary as at its start. The runs are walked from the last edit's place, as
// typing stays near one place.
std::optional<QString> applyEdits(const QString &text, const QList<JournalEdit> &edits)
{
    if (edits.isEmpty()) return text;
    QString addedText;
    std::vector<Piece> pieces;
    if (!text.isEmpty()) pieces.push_back({false, 0, text.size()});
    qsizetype length = text.size();
    std::size_t at = 0;    // the piece where the last edit ended
    qsizetype atStart = 0; // the text position that piece starts at
    for (const JournalEdit &edit : edits) {
        if (edit.position < 0 || edit.removed < 0 || edit.position > length || edit.removed > length - edit.position)
            return std::nullopt;
        // The piece holding the position, or the end.
        while (at > 0 && atStart > edit.position)
            atStart -= pieces[--at].length;
        while (at < pieces.size() && atStart + pieces[at].length <= edit.position)
            atStart += pieces[at++].length;
        if (at < pieces.size() && atStart < edit.position) { // split it at the position
            const qsizetype head = edit.position - atStart;
            Piece tail = pieces[at];
            tail.start += head;
            tail.length -= head;
            pieces[at].length = head;
            atStart += head;
            pieces.insert(pieces.begin() + qsizetype(++at), tail);
        }
        qsizetype removed = edit.removed;
        std::size_t gone = at;
        while (removed > 0 && pieces[gone].length <= removed)
            removed -= pieces[gone++].length;
        pieces.erase(pieces.begin() + qsizetype(at), pieces.begin() + qsizetype(gone));
        if (removed > 0) {
            pieces[at].start += removed;
            pieces[at].length -= removed;
        }
        if (!edit.added.isEmpty()) {
            const qsizetype start = addedText.size();
            addedText += edit.added;
            Piece *before = at > 0 ? &pieces[at - 1] : nullptr;
            if (before && before->added && before->start + before->length == start) { // typing on
                before->length += edit.added.size();
            } else {
                pieces.insert(pieces.begin() + qsizetype(at), {true, start, edit.added.size()});
                ++at;
            }
            atStart += edit.added.size();
        }
        length += edit.added.size() - edit.removed;
    }
    QString result = unwrittenText(length);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (const Piece &piece : pieces) {
        const QChar *from = (piece.added ? addedText : text).constData() + piece.start;
        std::memcpy(out, from, std::size_t(piece.length) * sizeof(char16_t));
        out += piece.length;
    }
    return result;
}
