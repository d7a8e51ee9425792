#pragma once
// The recovery journal of a running diary: every change that the shut-down would write is recorded
// in the hidden file .dovetide-journal in the store's folder, so a run that is killed loses at most
// the last second or two of typing. Records (journal_format.h) are gathered on the user-interface
// thread, consecutive typing into one record, and handed once a second to the writer's own thread.
// The file is made at once with the first change; once the store is written it is removed.

#include "store/journal_format.h"
#include "store/journal_writer.h"

#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <vector>

inline constexpr char kJournalName[] = ".dovetide-journal";

class Journal {
public:
    explicit Journal(const QString &path = QLatin1String(kJournalName));

    // The versions of the six files that the changes build on, as the start-up left them.
    void begin(const QList<JournalBase> &bases);
    // Goes on with the journal a crashed run left, whole up to keep; files whose records were not
    // taken up start again from their base given to begin().
    void resume(qint64 keep, const QList<StoreFile> &rebased);

    // A memo's text: at position, removed characters replaced by added.
    void recordEdit(StoreFile file, qsizetype position, qsizetype removed, const QString &added);
    // A list or the settings lines: source gives their state when the journal is next written.
    void watchLines(StoreFile file, std::function<QStringList()> source);
    void linesChanged(StoreFile file);
    // The diary wrote the file: what was recorded for it so far is in it.
    void stored(const JournalBase &base);
    // The file's new text waits beside it to be renamed over it, or is about to be written at its end:
    // recorded only in an open journal (false when it is not).
    bool announce(const JournalNext &next);
    bool changedSinceStored(StoreFile file) const { return changed_[std::size_t(file)]; }
    // The length of a memo's text as last stored, when every edit since lay past it: the text then only
    // grew at its end. None when an edit reached into it, or the text changed otherwise.
    std::optional<qint64> grownOnlyFrom(StoreFile file) const;
    // The text changed other than by the edits recorded here: taken back from a crashed run's journal.
    void markChanged(StoreFile file);

    // The store is written: the journal is no longer needed. A later change starts a new one.
    void remove();
    // Hands what is gathered to the writer now; the timer does so a second after a change. False when
    // there was nothing to hand.
    bool flush();
    // Everything recorded so far on disk now (the shut-down, after each store file; tests and benchmarks).
    // False when some of it could not be put there.
    bool sync();
    const QString &path() const { return path_; }
    // whole(false) comes, on this thread, once the disk refuses some of what was recorded, so the user
    // may be warned; whole(true) once it holds all of it again.
    void watchWhole(std::function<void(bool whole)> whole) { watcher_ = std::move(whole); }

private:
    // Typing on, or backspacing over, the edit not yet handed to the writer.
    bool extendPending(StoreFile file, qsizetype position, qsizetype removed, const QString &added);
    void arm();
    void takePending();
    // From the writer's thread to the watcher on this one.
    void passWhole(bool whole);

    QString path_;
    QObject receiver_; // the writer's word comes to this thread through it, and ends with it
    std::function<void(bool)> watcher_;
    JournalWriter writer_;
    QTimer timer_;
    bool open_ = false;
    std::array<JournalBase, storeFileCount> bases_{};
    std::array<std::function<QStringList()>, storeFileCount> sources_{};
    std::array<bool, storeFileCount> linesDirty_{};
    std::array<bool, storeFileCount> changed_{};
    std::array<qint64, storeFileCount> firstEdited_; // the least position an edit since stored was at
    std::optional<JournalEdit> pending_;
    std::vector<JournalRecord> records_;
};
