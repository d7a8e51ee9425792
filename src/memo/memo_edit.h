#pragma once
// A memo page: plain text that wraps at the right edge, Enter for a new line, Tab to move on, the
// standard edit menu. Its lines are separated by '\n'; the store writes CR LF.
// Every character that enters it is one the files' code page holds, so what is seen is what is saved.
//
// The memo text is the only copy of the text: an index of where paragraphs begin finds a line, and
// only the paragraphs on show are laid out, so a lifetime of diary costs its characters and no more,
// and showing, typing in and searching a large memo is as quick as a small one.

#include "base/colour_value.h"
#include "memo/edit_history.h"
#include "memo/paragraph_index.h"
#include "memo/wrap_layout.h"
#include "store/text_files.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPointer>

class QMenu;
class QMimeData;

class MemoEdit : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The memo never grows past capacity characters, so the store can read back whatever it writes.
    MemoEdit(const QString &name, QWidget *parent, qsizetype capacity = kMemoCapacity);
    ~MemoEdit() override;

    const QString &memoText() const { return text_; }
    // Replaces the whole text, caret at the top, nothing to undo; reports no edit.
    void setMemoText(const QString &text);

    // The one way text enters the memo, as a new last line: after an empty text or a text ending in a
    // line break, text + break go at the very end; otherwise break + text. The caret ends up behind them.
    void appendLine(const QString &text);

    // Looks for the first exact occurrence of findText at or behind the end of the selection, with no
    // wrapping back; selects and shows it when found. An empty find text never matches.
    bool findNext(const QString &findText);

    // The caret and the selection, in memo-text positions; the caret is at one end of the selection.
    qsizetype caretPosition() const { return caret_; }
    qsizetype anchorPosition() const { return anchor_; }
    qsizetype selectionStart() const { return qMin(anchor_, caret_); }
    qsizetype selectionEnd() const { return qMax(anchor_, caret_); }
    bool hasSelection() const { return anchor_ != caret_; }
    QString selectedText() const { return text_.sliced(selectionStart(), selectionEnd() - selectionStart()); }
    // Selects from anchor to position (clamped to the text, never inside a surrogate pair), caret at
    // position, and scrolls the caret into view.
    void setSelection(qsizetype anchor, qsizetype position);
    void setCaretPosition(qsizetype position) { setSelection(position, position); }

    // Replaces the characters from..to as the user would, through the code page and the capacity:
    // false, and a refusal, when the memo has no room.
    bool replaceRange(qsizetype from, qsizetype to, const QString &text);

    // Where things are on the viewport: the first character on show, the rectangle of the character at
    // a position (the caret's when at the end of a line), and the position nearest a point.
    qsizetype firstVisiblePosition() const { return top_; }
    QRect characterRect(qsizetype position);
    QRect caretRect();
    qsizetype positionAt(const QPoint &viewportPoint);
    // The wrapped line a position is on, from its first character to its end.
    std::pair<qsizetype, qsizetype> lineAround(qsizetype position);
    // The word a double-click at position takes: a run of letters or of punctuation, never spaces.
    std::pair<qsizetype, qsizetype> wordAround(qsizetype position);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // The edit menu a right click opens, as a text field's.
    QMenu *createStandardContextMenu();
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Colour values are kept as given, so a system colour is handed back as the same value.
    void setBackgroundColour(ColourValue colour);
    ColourValue backgroundColour() const { return background_; }
    void setTextColour(ColourValue colour);
    ColourValue textColour() const { return textColour_; }
    // Changes the size of the memo's face and nothing else.
    void setPointSize(int points);
    int pointSize() const;

public slots:
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void selectAll();
    void deleteSelection();

signals:
    // After every change the user or the program makes (typing, paste, delete, drop, undo, append line):
    // the memo text before, with `removed` characters at `position` replaced by `added`, is the memo text
    // now. Setting the whole text reports nothing.
    void memoEdited(qsizetype position, qsizetype removed, const QString &added);
    // Typing, composing, pasting or dropping was refused: the memo is full.
    void refused();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    using Block = WrapLayout::Block;
    // A wrapped line: a line of a block's layout.
    struct Line {
        Block block;
        int index = 0;
    };
    enum class Move {
        NextCharacter,
        PreviousCharacter,
        NextWord,
        PreviousWord,
        NextLine,
        PreviousLine,
        NextPage,
        PreviousPage,
        StartOfLine,
        EndOfLine,
        StartOfParagraph,
        EndOfParagraph,
        Start,
        End,
    };

    // Editing. Every change goes through apply(), which keeps the index, the layouts, the caret and
    // the screen reader in step and reports the edit.
    bool insertByUser(const QString &text, EditHistory::Kind kind);
    void replaceByProgram(qsizetype from, qsizetype to, const QString &text, EditHistory::Kind kind, bool join);
    void apply(qsizetype position, qsizetype removed, const QString &added);
    void applyStep(const EditStep &step, bool back);
    bool takes(qsizetype size) const;
    void deleteBy(Move move, bool back);
    void insertMime(const QMimeData *source);

    // The caret and the lines.
    void moveCaret(Move move, bool select);
    qsizetype target(Move move);
    qsizetype snapped(qsizetype position) const;
    // The cursor position before position, by characters or by words, across blocks.
    qsizetype stepBack(qsizetype position, QTextLayout::CursorMode mode);
    qsizetype wordEndAfter(qsizetype position);
    void selectWordAt(qsizetype position);
    // Moves the caret of a drag selection to the point, by whole words after a double-click.
    void selectTo(QPoint at);
    void caretMoved(bool scroll = true);
    Line lineOf(qsizetype position);
    bool nextLine(Line &line);
    bool previousLine(Line &line);
    qsizetype lineStart(const Line &line);
    qsizetype lineEnd(const Line &line);
    qreal lineHeight(const Line &line);
    qreal caretX(qsizetype position);
    qsizetype positionInLine(const Line &line, qreal x);
    int toLayout(const Block &block, qsizetype position) const;
    qsizetype fromLayout(const Block &block, int position) const;

    // Scrolling: the view begins at the start of a wrapped line, top_.
    qreal topMargin() const { return top_ == 0 ? kMargin : 0; }
    void setTop(qsizetype position);
    void scrollLines(int lines);
    int linesOnPage();
    void ensureCaretVisible();
    void updateScrollBar();
    void relayOut();
    // The origin of line's block on the viewport, when it is on show.
    bool origin(const Line &line, QPointF &at);

    void applyColours();
    void restartBlink();
    void paintBlock(QPainter &painter, const Block &block, const QPointF &at, const QRect &clip);

    static constexpr qreal kMargin = 4;

    QString text_;
    ParagraphIndex index_{text_};
    WrapLayout wrap_{text_, index_};
    EditHistory history_;
    qsizetype anchor_ = 0;
    qsizetype caret_ = 0;
    // Where Up and Down aim for, kept while they step through lines of other lengths.
    qreal wantedX_ = -1;
    // The caret's height in the view for a run of page moves, and where the last one left it.
    qreal pageY_ = 0;
    qsizetype pageCaret_ = -1;
    qsizetype top_ = 0;
    qsizetype maxTop_ = 0;
    // What waits for the memo to be shown: laying out at its size, scrolling to the caret.
    bool viewStale_ = true;
    bool revealCaret_ = false;
    int wheelDelta_ = 0;

    // The index is made once the program is idle, so the first show of a large memo finds it.
    QBasicTimer indexWhenIdle_;
    QBasicTimer blink_;
    bool caretOn_ = true;
    QBasicTimer dragScroll_;
    QPoint dragAt_;
    QPoint pressAt_;
    bool selecting_ = false;
    bool byWords_ = false;
    // A press soon after a double-click, near it, selects the paragraph.
    QBasicTimer tripleClick_;
    QBasicTimer primarySoon_;
    QPoint doubleClickAt_;
    qsizetype wordAnchorStart_ = 0;
    qsizetype wordAnchorEnd_ = 0;
    bool mayDrag_ = false;
    bool dropHere_ = false;
    qsizetype dropAt_ = -1;
    QString preedit_;
    int preeditCaret_ = 0;

    ColourValue background_;
    ColourValue textColour_;
    qsizetype capacity_;
};
