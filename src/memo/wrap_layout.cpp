#include "memo/wrap_layout.h"

#include <algorithm>

namespace {

// A part is laid out on its own, so it begins a line of its own: the line before the join is short.
// A paragraph of this length, a long diary entry's, is still one part; laying it out takes a few
// milliseconds, which a key typed into it waits for. A part ends behind the last space within its
// last stretch.
constexpr qsizetype kPart = 16384;
constexpr qsizetype kStretch = 512;
// Enough layouts for a page of short lines and the caret's neighbourhood; in all no more characters
// than some parts' worth, as a layout holds some fifty bytes for each of its characters.
constexpr size_t kCached = 96;
constexpr qsizetype kCachedCharacters = 16 * kPart;

} // namespace

void WrapLayout::setFont(const QFont &font)
{
    font_ = font;
    cache_.clear();
}

void WrapLayout::setWidth(qreal width)
{
    if (width == width_) return;
    width_ = width;
    cache_.clear();
}

void WrapLayout::setPreedit(qsizetype position, const QString &text, const QList<QTextLayout::FormatRange> &formats)
{
    const auto drop = [this](qsizetype at) {
        std::erase_if(cache_, [at](const Entry &e) { return e.start <= at && at <= e.end; });
    };
    if (!preeditText_.isEmpty()) drop(preeditAt_);
    preeditAt_ = position;
    preeditText_ = text;
    preeditFormats_ = formats;
    if (!text.isEmpty()) drop(position);
}

qsizetype WrapLayout::partStart(qsizetype paragraphStart, qsizetype part) const
{
    if (part == 0) return paragraphStart;
    const qsizetype nominal = paragraphStart + part * kPart;
    for (qsizetype at = nominal - 1; at > nominal - kStretch; --at)
        if (text_.at(at) == u' ' || text_.at(at) == u'\t') return at + 1;
    // No space near: never between the halves of a surrogate pair.
    return text_.at(nominal - 1).isHighSurrogate() ? nominal - 1 : nominal;
}

WrapLayout::Block WrapLayout::partOf(qsizetype paragraph, qsizetype part) const
{
    const qsizetype start = index_.start(paragraph);
    const qsizetype end = index_.end(paragraph);
    const bool last = start + (part + 1) * kPart >= end;
    return Block{partStart(start, part), last ? end : partStart(start, part + 1), paragraph, part, last};
}

WrapLayout::Block WrapLayout::blockAt(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, text_.size());
    const qsizetype paragraph = index_.paragraphAt(position);
    const qsizetype start = index_.start(paragraph);
    const qsizetype end = index_.end(paragraph);
    if (end - start <= kPart) return Block{start, end, paragraph, 0, true};
    // The part's own share holds the position, or its start was moved back behind it.
    const qsizetype part = std::min((position - start) / kPart, (end - start - 1) / kPart);
    Block block = partOf(paragraph, part);
    if (!block.endsParagraph && position >= block.end) block = partOf(paragraph, part + 1);
    return block;
}

bool WrapLayout::next(Block &block) const
{
    if (!block.endsParagraph) {
        block = partOf(block.paragraph, block.part + 1);
        return true;
    }
    if (block.paragraph + 1 >= index_.count()) return false;
    block = blockAt(index_.start(block.paragraph + 1));
    return true;
}

bool WrapLayout::previous(Block &block) const
{
    if (block.part > 0) {
        block = partOf(block.paragraph, block.part - 1);
        return true;
    }
    if (block.paragraph == 0) return false;
    block = blockAt(index_.end(block.paragraph - 1));
    return true;
}

WrapLayout::Entry &WrapLayout::entry(const Block &block)
{
    ++clock_;
    for (Entry &e : cache_)
        if (e.start == block.start && e.end == block.end) {
            e.used = clock_;
            return e;
        }
    const auto characters = [this] {
        qsizetype sum = 0;
        for (const Entry &e : cache_)
            sum += e.end - e.start;
        return sum;
    };
    while (!cache_.empty() &&
           (cache_.size() >= kCached || characters() + (block.end - block.start) > kCachedCharacters))
        cache_.erase(std::min_element(cache_.begin(), cache_.end(),
                                      [](const Entry &a, const Entry &b) { return a.used < b.used; }));
    auto layout = std::make_unique<QTextLayout>(text_.sliced(block.start, block.end - block.start), font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (!preeditText_.isEmpty() && block.start <= preeditAt_ && preeditAt_ <= block.end) {
        layout->setPreeditArea(int(preeditAt_ - block.start), preeditText_);
        layout->setFormats(preeditFormats_);
    }
    qreal height = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(std::max<qreal>(width_, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    cache_.push_back(Entry{block.start, block.end, std::move(layout), height, clock_});
    return cache_.back();
}

const QTextLayout &WrapLayout::layout(const Block &block)
{
    return *entry(block).layout;
}

qreal WrapLayout::height(const Block &block)
{
    return entry(block).height;
}

void WrapLayout::changed(qsizetype position, qsizetype removed, qsizetype added)
{
    // A layout is found again by its block's bounds, and text behind the change only moved, so a moved
    // layout is used again exactly when its block still has the same bounds; those the change touched go.
    const qsizetype shift = added - removed;
    std::erase_if(cache_, [&](const Entry &e) { return e.end >= position && e.start <= position + removed; });
    for (Entry &e : cache_)
        if (e.start > position + removed) {
            e.start += shift;
            e.end += shift;
        }
}
