// The memo's wrapped lines: finding them, scrolling through them and painting those on show.

#include "memo/memo_edit.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBoundaryFinder>

// Maps between text positions, wrapped lines and viewport coordinates, and scrolls and paints by
// them. A line is a block of wrapped text plus an index into that block's layout; lineOf finds it
// from a position, and nextLine and previousLine step on from there, so scrolling and hit tests
// walk from a known line. top_ holds the text position where the first line on show starts.
// updateScrollBar works out maxTop_, which setTop clamps against, so it has to run after a change
// of size. Layout offsets also count input-method text still being composed, which toLayout adds
// and fromLayout takes out.
int MemoEdit::toLayout(const Block &block, qsizetype position) const
{
    const qsizetype preedit = wrap_.preeditPosition();
    const bool shifted = preedit >= block.start && preedit <= block.end && position > preedit;
    return int(position - block.start) + (shifted ? wrap_.preeditLength() : 0);
}

qsizetype MemoEdit::fromLayout(const Block &block, int position) const
{
    const qsizetype preedit = wrap_.preeditPosition();
    if (preedit >= block.start && preedit <= block.end) {
        const int at = int(preedit - block.start);
        // Offsets inside the preedit text fall back to where it begins: with it at 5 and 3 long, 7
        // becomes 5, while 10 becomes 7.
        if (position > at) position = qMax(at, position - wrap_.preeditLength());
    }
    return block.start + position;
}

MemoEdit::Line MemoEdit::lineOf(qsizetype position)
{
    const Block block = wrap_.blockAt(position);
    const QTextLayout &layout = wrap_.layout(block);
    int index = layout.lineForTextPosition(toLayout(block, position)).lineNumber();
    if (index < 0) index = layout.lineCount() - 1;
    return Line{block, qMax(index, 0)};
}

bool MemoEdit::nextLine(Line &line)
{
    if (line.index + 1 < wrap_.layout(line.block).lineCount()) {
        ++line.index;
        return true;
    }
    // Steps on a copy, so line keeps its value when there is no further block; the loops that walk
    // lines rely on that.
    Block block = line.block;
    if (!wrap_.next(block)) return false;
    line = Line{block, 0};
    return true;
}

bool MemoEdit::previousLine(Line &line)
{
    if (line.index > 0) {
        --line.index;
        return true;
    }
    Block block = line.block;
    if (!wrap_.previous(block)) return false;
    line = Line{block, qMax(wrap_.layout(block).lineCount() - 1, 0)};
    return true;
}

qsizetype MemoEdit::lineStart(const Line &line)
{
    const QTextLayout &layout = wrap_.layout(line.block);
    if (layout.lineCount() == 0) return line.block.start;
    return fromLayout(line.block, layout.lineAt(line.index).textStart());
}

qsizetype MemoEdit::lineEnd(const Line &line)
{
    const QTextLayout &layout = wrap_.layout(line.block);
    if (layout.lineCount() == 0) return line.block.end;
    const QTextLine textLine = layout.lineAt(line.index);
    const qsizetype end = fromLayout(line.block, textLine.textStart() + textLine.textLength());
    // Within a wrapped paragraph the end of a line is the start of the next: stay before its space. The
    // last line of a long paragraph's part wraps into the next part the same way.
    const bool wrapped = line.index + 1 < layout.lineCount() || !line.block.endsParagraph;
    // If "hello world" wraps behind its space, the first line is 6 long, yet its end is 5, because
    // position 6 already belongs to the second line.
    return qMin(wrapped ? end - 1 : end, line.block.end);
}

qreal MemoEdit::lineHeight(const Line &line)
{
    const QTextLayout &layout = wrap_.layout(line.block);
    return layout.lineCount() ? layout.lineAt(line.index).height() : QFontMetricsF(font()).height();
}

qreal MemoEdit::caretX(qsizetype position)
{
    const Line line = lineOf(position);
    const QTextLayout &layout = wrap_.layout(line.block);
    if (layout.lineCount() == 0) return 0;
    return layout.lineAt(line.index).cursorToX(toLayout(line.block, position));
}

qsizetype MemoEdit::positionInLine(const Line &line, qreal x)
{
    const QTextLayout &layout = wrap_.layout(line.block);
    if (layout.lineCount() == 0) return line.block.start;
    const qsizetype at = fromLayout(line.block, layout.lineAt(line.index).xToCursor(x));
    // To the right of a wrapped line xToCursor can give the position that starts the next line;
    // the cap keeps the result on this one.
    return qMin(at, lineEnd(line));
}

void MemoEdit::relayOut()
{
    wrap_.setFont(font());
    wrap_.setWidth(qMax<qreal>(viewport()->width() - 2 * kMargin, 1));
    // A hidden memo may not have its final size yet: nothing is laid out before it is shown.
    if (!isVisible()) {
        viewStale_ = true;
        return;
    }
    viewStale_ = false;
    // The line that now holds the old first character becomes the top one, which keeps the
    // reader's place through a new wrap. updateScrollBar may still pull top_ back to maxTop_.
    top_ = lineStart(lineOf(top_));
    updateScrollBar();
    viewport()->update();
}

void MemoEdit::setTop(qsizetype position)
{
    const qsizetype top = lineStart(lineOf(std::clamp<qsizetype>(position, 0, maxTop_)));
    if (top == top_) return;
    top_ = top;
    updateScrollBar();
    viewport()->update();
}

void MemoEdit::scrollLines(int lines)
{
    Line line = lineOf(top_);
    // Stops at maxTop_, so a large count does not walk through the rest of the text.
    for (; lines > 0 && lineStart(line) < maxTop_ && nextLine(line); --lines) {
    }
    for (; lines < 0 && previousLine(line); ++lines) {
    }
    setTop(lineStart(line));
}

int MemoEdit::linesOnPage()
{
    Line line = lineOf(top_);
    int lines = 0;
    // Counts whole lines as long as another follows: without a top margin, a view 100 high and
    // lines of 20 give 5. The result is at least 1, since updateScrollBar divides by it.
    for (qreal y = topMargin() + lineHeight(line); y <= viewport()->height() && nextLine(line); y += lineHeight(line))
        ++lines;
    return qMax(lines, 1);
}

void MemoEdit::updateScrollBar()
{
    if (!isVisible()) {
        viewStale_ = true;
        return;
    }
    // The last line may come up to the bottom of the view, no further.
    Line line = lineOf(text_.size());
    // Climbs from the last line, adding heights, until one line too many is taken, which nextLine
    // then gives back. The first line of the text must fit together with its margin. A text
    // shorter than the view ends the loop at its first line, so maxTop_ becomes 0.
    for (qreal y = lineHeight(line) + kMargin; previousLine(line);) {
        y += lineHeight(line);
        if (y + (lineStart(line) == 0 ? kMargin : 0) > viewport()->height()) {
            nextLine(line);
            break;
        }
    }
    maxTop_ = lineStart(line);
    if (top_ > maxTop_) top_ = maxTop_;
    // The bar counts characters, so its handle stands for the share of the text on show.
    Line bottom = lineOf(top_);
    for (qreal y = topMargin() + lineHeight(bottom); y < viewport()->height() && nextLine(bottom);)
        y += lineHeight(bottom);
    QScrollBar *bar = verticalScrollBar();
    // The scroll area listens to the bar's value, so without the blocker these calls could come
    // back through scrollContentsBy.
    const QSignalBlocker quiet(bar);
    bar->setRange(0, int(maxTop_));
    bar->setPageStep(int(qMax<qsizetype>(lineEnd(bottom) - top_, 1)));
    // A step is the average line in characters: 800 on show over 20 lines gives 40.
    bar->setSingleStep(qMax(1, bar->pageStep() / linesOnPage()));
    bar->setValue(int(top_));
    bar->update();
}

void MemoEdit::scrollContentsBy(int, int)
{
    // Dragging the handle or a wheel on the bar sets the first character on show.
    const qsizetype wanted = verticalScrollBar()->value();
    if (wanted == top_) return;
    qsizetype top = lineStart(lineOf(std::clamp<qsizetype>(wanted, 0, maxTop_)));
    // A step down that ends within the top line still goes on to the next one.
    Line next = lineOf(top_);
    // With a top line from 100 to 179, a step of 40 asks for 140, which snaps back to 100. The
    // next line's start, 180, is taken instead, or the step would have no effect.
    if (wanted > top_ && top <= top_ && nextLine(next)) top = qMin(lineStart(next), maxTop_);
    top_ = top;
    viewport()->update();
    // During a drag the bar keeps the raw value, so the handle stays under the pointer; otherwise
    // it takes the snapped one.
    if (!verticalScrollBar()->isSliderDown()) {
        const QSignalBlocker quiet(verticalScrollBar());
        verticalScrollBar()->setValue(int(top_));
    }
}

void MemoEdit::ensureCaretVisible()
{
    if (!isVisible()) {
        revealCaret_ = true;
        return;
    }
    revealCaret_ = false;
    const Line caret = lineOf(caret_);
    const qsizetype caretLine = lineStart(caret);
    if (caretLine < top_) {
        setTop(caretLine);
        return;
    }
    // Within a page below the top it is on show already; otherwise it becomes the last line on show.
    Line line = lineOf(top_);
    qreal y = topMargin();
    for (;;) {
        y += lineHeight(line);
        // A line cut off by the bottom edge does not count as on show.
        if (y > viewport()->height()) break;
        if (line.block == caret.block && line.index == caret.index) return;
        if (!nextLine(line)) return;
    }
    line = caret;
    y = lineHeight(line);
    // Climbs from the caret's line while the lines still fit together; the highest one that fits
    // becomes the top.
    for (Line above = line; previousLine(above);) {
        y += lineHeight(above);
        if (y + (lineStart(above) == 0 ? kMargin : 0) > viewport()->height()) break;
        line = above;
    }
    setTop(lineStart(line));
}

// Gives the place of the whole block's layout, not of the wanted line, so callers add the line's
// own y. The point is set only when the result is true.
bool MemoEdit::origin(const Line &wanted, QPointF &at)
{
    Line line = lineOf(top_);
    // When the top line is not the first of its block, the block begins further up, possibly above
    // the view.
    qreal y = topMargin() - wrap_.layout(line.block).lineAt(line.index).y();
    for (;;) {
        if (line.block == wanted.block) {
            at = QPointF(kMargin, y);
            return true;
        }
        const qreal height = wrap_.height(line.block);
        if (y + height > viewport()->height()) return false;
        y += height;
        Block block = line.block;
        if (!wrap_.next(block)) return false;
        line = Line{block, 0};
    }
}

QRect MemoEdit::characterRect(qsizetype position)
{
    position = snapped(position);
    const Line line = lineOf(position);
    QPointF at;
    if (!origin(line, at)) return QRect();
    const QTextLayout &layout = wrap_.layout(line.block);
    const QTextLine textLine = layout.lineAt(line.index);
    const int from = toLayout(line.block, position);
    const qreal left = textLine.cursorToX(from);
    // Behind the block's last character there is nothing to measure, so the rectangle is one pixel
    // wide.
    const bool atEnd = position >= lineEnd(line) && position == line.block.end;
    const qreal right = atEnd ? left + 1 : textLine.cursorToX(layout.nextCursorPosition(from));
    // In right-to-left text the next cursor position lies to the left, hence the smaller edge and
    // the absolute width.
    return QRectF(at.x() + qMin(left, right), at.y() + textLine.y(), qMax<qreal>(qAbs(right - left), 1),
                  textLine.height())
        .toAlignedRect();
}

QRect MemoEdit::caretRect()
{
    const Line line = lineOf(caret_);
    QPointF at;
    if (!origin(line, at)) return QRect();
    const QTextLine textLine = wrap_.layout(line.block).lineAt(line.index);
    // toLayout puts a caret at the preedit position in front of the composed text; preeditCaret_
    // then moves it on into that text.
    const qreal x = textLine.cursorToX(toLayout(line.block, caret_) + preeditCaret_);
    return QRectF(at.x() + x, at.y() + textLine.y(), 1, textLine.height()).toAlignedRect();
}

qsizetype MemoEdit::positionAt(const QPoint &point)
{
    Line line = lineOf(top_);
    qreal y = topMargin();
    for (;;) {
        const qreal height = lineHeight(line);
        if (point.y() < y + height) break;
        Line below = line;
        // A point below the text ends on the last line, and one above the top line stops at once
        // on that line.
        if (!nextLine(below)) break;
        y += height;
        line = below;
    }
    return positionInLine(line, point.x() - kMargin);
}

std::pair<qsizetype, qsizetype> MemoEdit::lineAround(qsizetype position)
{
    const Line line = lineOf(snapped(position));
    return {lineStart(line), lineEnd(line)};
}

void MemoEdit::paintBlock(QPainter &painter, const Block &block, const QPointF &at, const QRect &clip)
{
    const QTextLayout &layout = wrap_.layout(block);
    QList<QTextLayout::FormatRange> selections;
    // The selection takes in the line break behind the block when it runs on past it.
    const qsizetype from = qMax(selectionStart(), block.start);
    const qsizetype to = qMin(selectionEnd(), block.end + (block.endsParagraph ? 1 : 0));
    if (hasSelection() && from < to) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextLayout::FormatRange range;
        range.start = toLayout(block, from);
        range.length = toLayout(block, to) - range.start;
        range.format.setBackground(palette().brush(group, QPalette::Highlight));
        range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections.append(range);
    }
    layout.draw(&painter, at, selections, clip);
    // The range test is cheap and comes first; blockAt then settles which block draws a caret that
    // sits on a boundary between two.
    const bool caretHere = caret_ >= block.start && caret_ <= block.end && wrap_.blockAt(caret_) == block;
    if (caretHere && hasFocus() && caretOn_ && !dropHere_)
        layout.drawCursor(&painter, at, toLayout(block, caret_) + preeditCaret_, 1);
    if (dropHere_ && dropAt_ >= block.start && dropAt_ <= block.end && wrap_.blockAt(dropAt_) == block)
        layout.drawCursor(&painter, at, toLayout(block, dropAt_), 1);
}

void MemoEdit::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    Line line = lineOf(top_);
    Block block = line.block;
    qreal y = topMargin() - wrap_.layout(block).lineAt(line.index).y();
    // QRect::bottom() is the last row inside the rectangle, 99 for one that starts at 0 and is 100
    // high, hence the 1.
    while (y < event->rect().bottom() + 1) {
        if (y + wrap_.height(block) > event->rect().top())
            paintBlock(painter, block, QPointF(kMargin, y), event->rect());
        y += wrap_.height(block);
        if (!wrap_.next(block)) break;
    }
}

void MemoEdit::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // Laying out comes first, because revealing the caret goes through setTop, which needs a
    // current maxTop_.
    if (viewStale_) relayOut();
    if (revealCaret_) ensureCaretVisible();
}

void MemoEdit::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A change of height alone matters too, as maxTop_ and the page step depend on it.
    relayOut();
}
