#pragma once
// A memo page: plain text that wraps at the right edge, Enter for a new line, Tab to move on, the
// standard edit menu. In memory its lines are separated by '\n'; the store writes CR LF.
// Every character that enters it is one the files' code page holds, so what is seen is what is saved.

#include "base/colour_value.h"
#include "store/text_files.h"

#include <QPlainTextEdit>

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // The memo never grows past capacity characters, so the store can read back whatever it writes.
    MemoEdit(const QString &name, QWidget *parent, qsizetype capacity = kMemoCapacity);

    // The text goes into the document only when the memo is first shown or first needs it, so a
    // large diary costs nothing at start-up. Use these two, not setPlainText()/toPlainText().
    // The text is kept beside the document and follows every edit, so reading it copies nothing.
    QString memoText() const { return memoText_; }
    void setMemoText(const QString &text);
    // Builds the document now; every operation below does so itself.
    void ensureDocument();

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
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void applyColours();
    // Builds the document from the memo text, reporting no edit.
    void buildDocument();
    void followChange(int from, int removed, int added);
    void replaceText(qsizetype from, qsizetype removed, QString added);
    // Whether the memo stays within its capacity when size characters replace the selection.
    bool takes(qsizetype size) const;

    // The memo text: Find Next, Print and the shut-down read it whole, and copying it out of the
    // document costs several times a search through it.
    QString memoText_;
    // The document holds the memo text; until then it is empty.
    bool built_ = true;
    // The document is being made to match the memo text, so its changes are no edits.
    bool quiet_ = false;
    ColourValue background_;
    ColourValue text_;
    qsizetype capacity_;
};
