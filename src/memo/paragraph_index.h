#pragma once
// Where each paragraph of a memo text begins, so a line is found without reading the text before it.
// Offsets are 32 bits wide: a memo holds at most 64 Mi characters.

#include <QStringView>

#include <vector>

class ParagraphIndex {
public:
    void reset(QStringView text);
    // The text had removed characters at position replaced by added.
    void replace(qsizetype position, qsizetype removed, QStringView added);

    qsizetype count() const { return qsizetype(starts_.size()); }
    qsizetype start(qsizetype paragraph) const { return starts_[size_t(paragraph)]; }
    // Where the paragraph ends, before its line break.
    qsizetype end(qsizetype paragraph) const
    {
        return paragraph + 1 < count() ? qsizetype(starts_[size_t(paragraph + 1)]) - 1 : size_;
    }
    qsizetype paragraphAt(qsizetype position) const;

private:
    std::vector<quint32> starts_{0};
    qsizetype size_ = 0;
};
