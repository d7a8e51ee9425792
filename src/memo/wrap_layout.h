#pragma once
// The memo's text cut into blocks and laid out a few at a time: only the blocks on show, or near the
// caret, are ever given to a text layout. A block is a paragraph, or a part of a paragraph so long that
// laying it out whole would keep the user waiting; such a part ends behind a space where one is near.

#include "memo/paragraph_index.h"

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class WrapLayout {
public:
    struct Block {
        qsizetype start = 0;
        qsizetype end = 0; // before the line break, if the block ends its paragraph
        qsizetype paragraph = 0;
        qsizetype part = 0; // which part of its paragraph
        bool endsParagraph = true;
        friend bool operator==(const Block &, const Block &) = default;
    };

    WrapLayout(const QString &text, const ParagraphIndex &index) : text_(text), index_(index) {}

    void setFont(const QFont &font);
    // The width lines wrap at; a change lays everything out again when it is next asked for.
    void setWidth(qreal width);
    qreal width() const { return width_; }
    // Text being composed by an input method, shown at position.
    void setPreedit(qsizetype position, const QString &text, const QList<QTextLayout::FormatRange> &formats);
    qsizetype preeditPosition() const { return preeditText_.isEmpty() ? -1 : preeditAt_; }
    int preeditLength() const { return int(preeditText_.size()); }

    Block blockAt(qsizetype position) const;
    bool next(Block &block) const;
    bool previous(Block &block) const;
    Block first() const { return blockAt(0); }
    Block last() const { return blockAt(text_.size()); }

    // The block laid out at the width, its lines stacked from y = 0.
    const QTextLayout &layout(const Block &block);
    qreal height(const Block &block);

    // The text had removed characters at position replaced by added ones: layouts of the paragraphs it
    // touched go, those behind it move along.
    void changed(qsizetype position, qsizetype removed, qsizetype added);
    void clear() { cache_.clear(); }

private:
    struct Entry {
        qsizetype start;
        qsizetype end;
        std::unique_ptr<QTextLayout> layout;
        qreal height;
        quint64 used;
    };
    // Where the paragraph's part begins: behind a space just before the part's own share of it.
    qsizetype partStart(qsizetype paragraphStart, qsizetype part) const;
    Block partOf(qsizetype paragraph, qsizetype part) const;
    Entry &entry(const Block &block);

    const QString &text_;
    const ParagraphIndex &index_;
    QFont font_;
    qreal width_ = 0;
    std::vector<Entry> cache_;
    quint64 clock_ = 0;
    qsizetype preeditAt_ = 0;
    QString preeditText_;
    QList<QTextLayout::FormatRange> preeditFormats_;
};
