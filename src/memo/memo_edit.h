#pragma once
// A memo page: plain text that wraps at the right edge, Enter for a new line, Tab to move on, the
// standard edit menu. In memory its lines are separated by '\n'; the store writes CR LF.
// Every character that enters it is one the files' code page holds, so what is seen is what is saved.

#include "base/colour_value.h"

#include <QPlainTextEdit>

#include <optional>

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    MemoEdit(const QString &name, QWidget *parent);

    // The text goes into the document only when the memo is first shown or first needs it, so a
    // large diary costs nothing at start-up. Use these two, not setPlainText()/toPlainText().
    QString memoText() const;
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

protected:
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void applyColours();

    std::optional<QString> pending_;
    // The memo text, kept until the next edit: Find Next, Print and the shut-down read it whole, and
    // copying it out of the document costs several times a search through it.
    mutable std::optional<QString> copy_;
    ColourValue background_;
    ColourValue text_;
};
