#pragma once
// The memo's undo and redo steps. A step is one or more replacements made together; typing and
// deleting character by character join the step before, as a text field's undo does.

#include <QList>
#include <QString>

struct TextChange {
    qsizetype position = 0;
    QString removed;
    QString added;
};

struct EditStep {
    QList<TextChange> changes; // in the order they were made
};

class EditHistory {
public:
    // How an edit came about: only typing and single deletions join, deletions either way.
    enum class Kind { Typing, DeleteBack, DeleteForward, Other };

    // Records a change the user made. A step with several changes is begun by Other and continued by join.
    void record(const TextChange &change, Kind kind, bool join = false);
    // The next edit begins a step of its own (the caret moved, a command was given).
    void close() { open_ = false; }
    void clear();

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The step to take back or to make again; the caller applies it.
    const EditStep &undo();
    const EditStep &redo();

private:
    QList<EditStep> steps_;
    qsizetype done_ = 0;
    Kind lastKind_ = Kind::Other;
    bool open_ = false;
};
