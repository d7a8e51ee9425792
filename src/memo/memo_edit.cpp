#include "memo/memo_edit.h"

#include "base/diary_error.h"
#include "memo/code_page_input.h"
#include "widgets/fonts.h"
#include "widgets/scheme_change.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

// A slice of the document's building keeps the program answering the user.
constexpr qint64 kSliceMs = 5;
constexpr qsizetype kSliceCharacters = 16 * 1024;

// The Jotter is a scratch pad in fixed black on white without scroll bars; the diaries follow the
// user's window colours and always show their vertical bar.
bool isJotter(const QString &name)
{
    return name == QLatin1String("jot");
}

// The document's paragraph separators become the memo's '\n' line breaks. Written without a branch so
// the compiler vectorizes it: on a large diary QString::replace() costs half as much again as the copy.
void separatorsToLineFeeds(QString &text)
{
    char16_t *c = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        c[i] = c[i] == u'\u2029' ? u'\n' : c[i];
}

} // namespace

MemoEdit::MemoEdit(const QString &name, QWidget *parent, qsizetype capacity)
    : QPlainTextEdit(parent), background_(isJotter(name) ? plainColour(255, 255, 255) : SystemColour::Window),
      text_(isJotter(name) ? plainColour(0, 0, 0) : SystemColour::WindowText), capacity_(capacity)
{
    setObjectName(name);
    setTabChangesFocus(true);
    setFont(layoutFont(QStringLiteral("Arial Black"), 19));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(isJotter(name) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    applyColours();
    connect(document(), &QTextDocument::contentsChange, this, &MemoEdit::followChange);
    slices_ = new QTimer(this);
    slices_->setSingleShot(true);
    connect(slices_, &QTimer::timeout, this, [this] { buildSlice(kSliceMs); });
    // The memo's colours are its own, so a new scheme must reach them by hand.
    onSchemeChange(this, [this] { applyColours(); });
}

void MemoEdit::setMemoText(const QString &text)
{
    slices_->stop();
    memoText_ = text;
    inDocument_ = 0;
    caret_ = -1;
    if (!document()->isEmpty()) {
        const QScopedValueRollback quiet(quiet_, true);
        clear();
    }
    if (isVisible()) buildSlice(kSliceMs);
}

void MemoEdit::buildWhenIdle()
{
    if (documentBuilt() || slices_->isActive()) return;
    if (!isVisible() && inDocument_ == 0) layOutViewport();
    slices_->start();
}

void MemoEdit::ensureDocument()
{
    if (!documentBuilt()) buildSlice(-1);
}

void MemoEdit::layOutViewport()
{
    // Laying out a full document for a new width costs a text layout for every line, so the empty
    // document is laid out now for the width its viewport will have; the viewport is placed at once.
    setViewportMargins(viewportMargins());
    QResizeEvent resize(viewport()->size(), QSize());
    resizeEvent(&resize);
}

void MemoEdit::buildSlice(qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const QScopedValueRollback quiet(quiet_, true);
    if (inDocument_ == 0) document()->setUndoRedoEnabled(false);
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    QTextCursor end(document());
    for (bool first = true; !documentBuilt() && (first || budgetMs < 0 || clock.elapsed() < budgetMs); first = false) {
        end.movePosition(QTextCursor::End);
        qsizetype size = qMin(kSliceCharacters, memoText_.size() - inDocument_);
        if (memoText_.at(inDocument_ + size - 1).isHighSurrogate() && inDocument_ + size < memoText_.size()) ++size;
        end.insertText(memoText_.sliced(inDocument_, size));
        inDocument_ += size;
    }
    // The caret stays where it was, not behind the text put in.
    if (textCursor().anchor() != anchor || textCursor().position() != position) {
        QTextCursor caret(document());
        caret.setPosition(anchor);
        caret.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(caret);
    }
    if (!documentBuilt()) {
        slices_->start();
        return;
    }
    slices_->stop();
    document()->setUndoRedoEnabled(true);
    if (caret_ >= 0) {
        QTextCursor behind(document());
        behind.setPosition(int(caret_));
        setTextCursor(behind);
        caret_ = -1;
    }
}

void MemoEdit::followChange(int from, int removed, int added)
{
    if (quiet_) return;
    // Qt counts the document's closing separator into some changes (the first insertion into an empty
    // document, clearing it); the memo text has no such character.
    const qsizetype length = document()->characterCount() - 1;
    const qsizetype cut = qMin<qsizetype>(removed, inDocument_ - from);
    const qsizetype put = qMin<qsizetype>(added, length - from);
    if (from < 0 || cut < 0 || put < 0 || inDocument_ - cut + put != length) {
        // A change reported in a way not foreseen: take the whole text again rather than drift.
        QString now = document()->toRawText();
        separatorsToLineFeeds(now);
        now += QStringView(memoText_).sliced(inDocument_);
        inDocument_ = length;
        replaceText(0, memoText_.size(), std::move(now));
        return;
    }
    inDocument_ += put - cut;
    QTextCursor span(document());
    span.setPosition(from);
    span.setPosition(int(from + put), QTextCursor::KeepAnchor);
    QString fresh = span.selectedText();
    separatorsToLineFeeds(fresh);
    replaceText(from, cut, std::move(fresh));
}

void MemoEdit::replaceText(qsizetype from, qsizetype removed, QString added)
{
    // Format changes and the counts above report more than changed; what stayed the same is no edit.
    const QStringView old = QStringView(memoText_).mid(from, removed);
    qsizetype head = 0;
    const qsizetype most = qMin(old.size(), added.size());
    while (head < most && old[head] == added[head])
        ++head;
    qsizetype tail = 0;
    while (tail < most - head && old[old.size() - 1 - tail] == added[added.size() - 1 - tail])
        ++tail;
    if (head == old.size() && head == added.size()) return;
    const qsizetype at = from + head;
    const qsizetype gone = removed - head - tail;
    const QString put = added.sliced(head, added.size() - head - tail);
    memoText_.replace(at, gone, put);
    if (caret_ >= at + gone)
        caret_ += put.size() - gone;
    else if (caret_ > at)
        caret_ = at + put.size();
    emit memoEdited(at, gone, put);
}

bool MemoEdit::takes(qsizetype size) const
{
    const QTextCursor cursor = textCursor();
    return memoText_.size() - (cursor.selectionEnd() - cursor.selectionStart()) + size <= capacity_;
}

void MemoEdit::appendLine(const QString &text)
{
    if (memoText_.size() + text.size() + 1 > capacity_) throw DiaryError(QStringLiteral("Text exceeds memo capacity"));
    if (memoText_.size() - inDocument_ <= kSliceCharacters) ensureDocument();
    // The last line is empty exactly when the text is empty or ends in a line break.
    const bool onEmptyLine = memoText_.isEmpty() || memoText_.back() == u'\n';
    const QString line = onEmptyLine ? text + QLatin1Char('\n') : QLatin1Char('\n') + text;
    if (!documentBuilt()) {
        // A large text still going in is not waited for: the line joins the text to come, and the
        // caret goes behind it once the document has it.
        replaceText(memoText_.size(), 0, line);
        caret_ = memoText_.size();
        return;
    }
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(line);
    setTextCursor(end);
}

bool MemoEdit::findNext(const QString &findText)
{
    // The search begins behind the caret, which an append line may have left in text still to come.
    if (caret_ >= 0) ensureDocument();
    if (findText.isEmpty()) return false;
    // Counting each line break as two characters, as the files do, orders positions the same way,
    // so the document's own positions serve: the memo text has one '\n' where the document has its
    // paragraph separator. Walking the document block by block costs far more per line.
    const qsizetype at = memoText_.indexOf(findText, textCursor().selectionEnd());
    if (at < 0) return false;
    if (at + findText.size() > inDocument_) ensureDocument();
    QTextCursor match(document());
    match.setPosition(int(at));
    match.setPosition(int(at + findText.size()), QTextCursor::KeepAnchor);
    setTextCursor(match);
    return true;
}

void MemoEdit::setBackgroundColour(ColourValue colour)
{
    background_ = colour;
    applyColours();
}

void MemoEdit::setTextColour(ColourValue colour)
{
    text_ = colour;
    applyColours();
}

void MemoEdit::setPointSize(int points)
{
    QFont face = font();
    face.setPointSize(points);
    setFont(face);
}

int MemoEdit::pointSize() const
{
    const QFont face = font();
    return face.pointSize() > 0 ? face.pointSize() : pointsFromPixels(face.pixelSize(), logicalDpiY());
}

void MemoEdit::applyColours()
{
    // System colours come from the user's scheme, not from this memo's own palette.
    const QPalette scheme = QApplication::palette(this);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, resolveColour(background_, scheme));
    colours.setColor(QPalette::Text, resolveColour(text_, scheme));
    setPalette(colours);
}

void MemoEdit::showEvent(QShowEvent *event)
{
    // A short text is on show at once; a long one goes on in slices, so the page paints first.
    if (memoText_.size() - inDocument_ <= kSliceCharacters)
        ensureDocument();
    else
        slices_->start();
    QPlainTextEdit::showEvent(event);
}

void MemoEdit::resizeEvent(QResizeEvent *event)
{
    // The viewport's first resize when shown need not lay out again what was laid out for its width.
    if (event->size().width() == laidOutWidth_) {
        QResizeEvent sameWidth(event->size(), QSize(laidOutWidth_, event->oldSize().height()));
        QPlainTextEdit::resizeEvent(&sameWidth);
        return;
    }
    laidOutWidth_ = event->size().width();
    QPlainTextEdit::resizeEvent(event);
}

void MemoEdit::contextMenuEvent(QContextMenuEvent *event)
{
    ensureDocument();
    QPlainTextEdit::contextMenuEvent(event);
}

void MemoEdit::keyPressEvent(QKeyEvent *event)
{
    ensureDocument();
    const QString held = enteredText(event->text());
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!takes(newLine ? 1 : !held.isEmpty() && held.front().isPrint() ? held.size() : 0)) {
        emit refused();
        return;
    }
    // Shift+Enter would put a line separator inside the line, which the file cannot tell from a
    // line break; it starts a new line, as Enter does.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    if (held == event->text()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                    event->nativeModifiers(), held, event->isAutoRepeat(), quint16(event->count()), event->device());
    QPlainTextEdit::keyPressEvent(&typed);
    event->setAccepted(typed.isAccepted());
}

void MemoEdit::inputMethodEvent(QInputMethodEvent *event)
{
    ensureDocument();
    QString held = enteredText(event->commitString());
    if (!takes(held.size())) {
        emit refused();
        held.clear();
    }
    if (held == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent composed(event->preeditString(), event->attributes());
    composed.setCommitString(held, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&composed);
    event->setAccepted(composed.isAccepted());
}

void MemoEdit::insertFromMimeData(const QMimeData *source)
{
    ensureDocument();
    if (!source->hasText()) return;
    // Only the plain text is taken, as a plain-text memo does anyway.
    QMimeData plain;
    plain.setText(enteredText(source->text()));
    if (!takes(plain.text().size())) {
        emit refused();
        return;
    }
    QPlainTextEdit::insertFromMimeData(&plain);
}
