#pragma once
// A memo page: plain text that wraps at the right edge, Enter for a new line, Tab to move on, the
// standard edit menu. In memory its lines are separated by '\n'; the store writes CR LF.
// Every character that enters it is one the files' code page holds, so what is seen is what is saved.

#include "base/colour_value.h"
#include "store/text_files.h"

#include <QPlainTextEdit>

class QTimer;

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // The memo never grows past capacity characters, so the store can read back whatever it writes.
    MemoEdit(const QString &name, QWidget *parent, qsizetype capacity = kMemoCapacity);

    // The text is kept beside the document and follows every edit, so reading it copies nothing.
    // It goes into the document in slices, begun by buildWhenIdle() or on first show, so a large
    // diary costs nothing at start-up and a page shown early answers at once, its text following.
    // Use these two, not setPlainText()/toPlainText().
    QString memoText() const { return memoText_; }
    void setMemoText(const QString &text);
    // Starts filling the document while the program is idle; when hidden, it is first laid out for
    // the size the memo has now, which should be the one it is shown with.
    void buildWhenIdle();
    // Fills the rest of the document now; typing, pasting and the edit menu do so themselves.
    void ensureDocument();
    bool documentBuilt() const { return inDocument_ == memoText_.size(); }

    // The one way text enters the memo, as a new last line: after an empty text or a text ending in a
    // line break, text + break go at the very end; otherwise break + text. The caret ends up behind them.
    void appendLine(const QString &text);

    // Looks for the first exact occurrence of findText at or behind the end of the selection, with no
    // wrapping back; selects and shows it when found. An empty find text never matches.
    bool findNext(const QString &findText);

    // Colour values are kept as given, so a system colour is handed back as the same value.
    void setBackgroundColour(ColourValue colour);
    ColourValue backgroundColour() const { return background_; }
    void setTextColour(ColourValue colour);
    ColourValue textColour() const { return text_; }
    // Changes the size of the memo's face and nothing else.
    void setPointSize(int points);
    int pointSize() const;

signals:
    // After every change made through the document (typing, paste, delete, undo, append line), in
    // memo-text positions: the memo text before, with `removed` characters at `position` replaced by
    // `added`, is the memo text now. Setting the whole text and building the document report nothing.
    void memoEdited(qsizetype position, qsizetype removed, const QString &added);
    // Typing, composing, pasting or dropping was refused: the memo is full.
    void refused();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void applyColours();
    // Puts more of the memo text into the document, for about budgetMs or, with -1, all of it,
    // reporting no edit.
    void buildSlice(qint64 budgetMs);
    void layOutViewport();
    void followChange(int from, int removed, int added);
    void replaceText(qsizetype from, qsizetype removed, QString added);
    // Whether the memo stays within its capacity when size characters replace the selection.
    bool takes(qsizetype size) const;

    // The memo text: Find Next, Print and the shut-down read it whole, and copying it out of the
    // document costs several times a search through it.
    QString memoText_;
    // The document holds the first inDocument_ characters of the memo text.
    qsizetype inDocument_ = 0;
    QTimer *slices_;
    // Where an append line left the caret while the document held only part of the text.
    qsizetype caret_ = -1;
    // The viewport width the document was last laid out for.
    int laidOutWidth_ = -1;
    // The document is being made to match the memo text, so its changes are no edits.
    bool quiet_ = false;
    ColourValue background_;
    ColourValue text_;
    qsizetype capacity_;
};
