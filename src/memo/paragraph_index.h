#pragma once
// Where each paragraph of a memo text begins, so a line is found without reading the text before it.
// The index is made when it is first asked for or prepared, not when the text is set, so a large memo
// read at start-up costs nothing before the program is idle. Offsets are 32 bits wide: a memo holds at most 64 Mi
// characters.

#include "base/huge_pages.h"

#include <QString>

#include <vector>

class ParagraphIndex {
public:
    explicit ParagraphIndex(const QString &text) : text_(text) {}

    // The text was replaced as a whole.
    void reset()
    {
        built_ = false;
        starts_.clear();
        starts_.shrink_to_fit();
    }
    // The text had removed characters at position replaced by added.
    void replace(qsizetype position, qsizetype removed, QStringView added);

    // Makes the index now, as when the program has nothing else to do.
    void prepare() const { built(); }

    qsizetype count() const { return qsizetype(built().size()); }
    qsizetype start(qsizetype paragraph) const { return built()[size_t(paragraph)]; }
    // Where the paragraph ends, before its line break.
    qsizetype end(qsizetype paragraph) const
    {
        return paragraph + 1 < count() ? qsizetype(starts_[size_t(paragraph + 1)]) - 1 : text_.size();
    }
    qsizetype paragraphAt(qsizetype position) const;

private:
    // A lifetime of diary has paragraphs in the hundreds of thousands.
    using Starts = std::vector<quint32, HugePageAllocator<quint32>>;
    const Starts &built() const;

    const QString &text_;
    mutable Starts starts_;
    mutable bool built_ = false;
};
