/*
 * Keeps a sorted array of paragraph starts and answers lookups by binary search; built scans the
 * text once, and replace patches the array only if it exists already.
 */
#include "memo/paragraph_index.h"

#include <algorithm>

const ParagraphIndex::Starts &ParagraphIndex::built() const
{
    if (!built_) {
        starts_.assign(1, 0);
        const QStringView text(text_);
        for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
            starts_.push_back(quint32(at + 1));
        built_ = true;
    }
    return starts_;
}

void ParagraphIndex::replace(qsizetype position, qsizetype removed, QStringView added)
{
    if (!built_) return;
    // Paragraphs begun by a removed break go; those behind the change move; added breaks begin new ones.
    const auto first = std::upper_bound(starts_.begin(), starts_.end(), quint32(position));
    const auto last = std::upper_bound(first, starts_.end(), quint32(position + removed));
    const qint64 shift = added.size() - removed;
    for (auto it = last; it != starts_.end(); ++it)
        *it = quint32(*it + shift);
    std::vector<quint32> fresh;
    for (qsizetype at = added.indexOf(u'\n'); at >= 0; at = added.indexOf(u'\n', at + 1))
        fresh.push_back(quint32(position + at + 1));
    const auto from = starts_.erase(first, last);
    starts_.insert(from, fresh.begin(), fresh.end());
}

qsizetype ParagraphIndex::paragraphAt(qsizetype position) const
{
    const Starts &starts = built();
    // Finds the last start not beyond position; the leading 0 keeps the result from going below 0.
    return qsizetype(std::upper_bound(starts.begin(), starts.end(), quint32(position)) - starts.begin()) - 1;
}
