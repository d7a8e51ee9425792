#include "memo/edit_history.h"

namespace {

// Whether change continues the last change of step the way kind edits go.
bool continues(const EditStep &step, const TextChange &change, EditHistory::Kind kind)
{
    if (step.changes.size() != 1) return false;
    const TextChange &last = step.changes.back();
    switch (kind) {
    case EditHistory::Kind::Typing:
        // A new line ends the run of typing, as the next one starts a new step.
        // Typing over a selection is one step with the typing that follows.
        return change.removed.isEmpty() && !change.added.contains(u'\n') && !last.added.endsWith(u'\n') &&
               change.position == last.position + last.added.size();
    case EditHistory::Kind::DeleteBack:
    case EditHistory::Kind::DeleteForward:
        // Backspace and Delete at the same place take back one run of text.
        return change.added.isEmpty() && last.added.isEmpty() &&
               (change.position + change.removed.size() == last.position || change.position == last.position);
    default:
        return false;
    }
}

} // namespace

void EditHistory::record(const TextChange &change, Kind kind, bool join)
{
    steps_.resize(done_);
    if (join && !steps_.isEmpty()) {
        steps_.back().changes.append(change);
        return;
    }
    const auto deletes = [](Kind k) { return k == Kind::DeleteBack || k == Kind::DeleteForward; };
    if (open_ && (kind == lastKind_ || (deletes(kind) && deletes(lastKind_))) && !steps_.isEmpty() &&
        continues(steps_.back(), change, kind)) {
        TextChange &last = steps_.back().changes.back();
        if (kind == Kind::Typing)
            last.added += change.added;
        else if (change.position < last.position) {
            last.removed.prepend(change.removed);
            last.position = change.position;
        } else
            last.removed += change.removed;
        return;
    }
    steps_.append(EditStep{{change}});
    done_ = steps_.size();
    lastKind_ = kind;
    open_ = kind != Kind::Other;
}

void EditHistory::clear()
{
    steps_.clear();
    done_ = 0;
    open_ = false;
}

const EditStep &EditHistory::undo()
{
    open_ = false;
    return steps_.at(--done_);
}

const EditStep &EditHistory::redo()
{
    open_ = false;
    return steps_.at(done_++);
}
