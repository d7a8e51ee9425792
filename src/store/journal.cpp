#include "store/journal.h"

#include <iterator>
#include <limits>

namespace {

// Often enough that a kill loses at most this and the write's own time; seldom enough that the disk
// is synced at most once a second.
constexpr int kFlushMilliseconds = 1000;

constexpr qint64 kNoEdit = std::numeric_limits<qint64>::max();

} // namespace

Journal::Journal(const QString &path) : path_(path), writer_(path, [this](bool whole) { passWhole(whole); })
{
    for (std::size_t i = 0; i < bases_.size(); ++i)
        bases_[i].file = StoreFile(i);
    firstEdited_.fill(kNoEdit);
    timer_.setSingleShot(true);
    timer_.setInterval(kFlushMilliseconds);
    QObject::connect(&timer_, &QTimer::timeout, [this] { flush(); });
}

void Journal::passWhole(bool whole)
{
    QMetaObject::invokeMethod(
        &receiver_,
        [this, whole] {
            if (watcher_) watcher_(whole);
        },
        Qt::QueuedConnection);
}

void Journal::begin(const QList<JournalBase> &bases)
{
    for (const JournalBase &base : bases)
        bases_[std::size_t(base.file)] = base;
}

void Journal::resume(qint64 keep, const QList<StoreFile> &rebased)
{
    writer_.resume(keep);
    open_ = true;
    for (StoreFile file : rebased)
        records_.push_back(bases_[std::size_t(file)]);
    if (!records_.empty()) flush();
}

void Journal::recordEdit(StoreFile file, qsizetype position, qsizetype removed, const QString &added)
{
    firstEdited_[std::size_t(file)] = qMin<qint64>(firstEdited_[std::size_t(file)], position);
    changed_[std::size_t(file)] = true;
    if (!extendPending(file, position, removed, added)) {
        takePending();
        pending_ = JournalEdit{file, position, removed, added};
    }
    arm();
}

bool Journal::extendPending(StoreFile file, qsizetype position, qsizetype removed, const QString &added)
{
    if (!pending_ || pending_->file != file) return false;
    JournalEdit &p = *pending_;
    const qsizetype end = p.position + p.added.size();
    if (removed == 0 && position == end) { // typing on
        p.added += added;
        return true;
    }
    if (added.isEmpty() && removed <= p.added.size() && position + removed == end) { // backspace over it
        p.added.chop(removed);
        return true;
    }
    return false;
}

void Journal::markChanged(StoreFile file)
{
    changed_[std::size_t(file)] = true;
    firstEdited_[std::size_t(file)] = 0; // changed anywhere, for all the journal knows
}

std::optional<qint64> Journal::grownOnlyFrom(StoreFile file) const
{
    const auto i = std::size_t(file);
    if (!changed_[i] || firstEdited_[i] < bases_[i].length) return std::nullopt;
    return bases_[i].length;
}

void Journal::watchLines(StoreFile file, std::function<QStringList()> source)
{
    sources_[std::size_t(file)] = std::move(source);
}

void Journal::linesChanged(StoreFile file)
{
    changed_[std::size_t(file)] = true;
    linesDirty_[std::size_t(file)] = true;
    arm();
}

void Journal::stored(const JournalBase &base)
{
    // What was recorded before belongs before the new base.
    flush();
    const auto i = std::size_t(base.file);
    changed_[i] = false;
    firstEdited_[i] = kNoEdit;
    bases_[i] = base;
    if (open_) {
        records_.push_back(base);
        arm();
    }
}

bool Journal::announce(const JournalNext &next)
{
    flush();
    if (!open_) return false; // nothing recorded, so nothing for the next start to take up
    records_.push_back(next);
    arm();
    return true;
}

void Journal::remove()
{
    timer_.stop();
    pending_.reset();
    records_.clear();
    linesDirty_ = {};
    if (open_) writer_.remove();
    open_ = false;
}

bool Journal::sync()
{
    // What the disk refused goes with the next records, or alone: there may be room now.
    if (!flush() && open_ && !writer_.heldAll()) writer_.append({});
    return writer_.wait() || !open_; // nothing recorded, nothing to lose
}

void Journal::arm()
{
    // The file is made with the first change, not a second later: a shut-down soon after then finds it
    // made, its name on disk, and has only the last records to sync.
    if (!open_) {
        flush();
        return;
    }
    if (!timer_.isActive()) timer_.start();
}

void Journal::takePending()
{
    if (!pending_) return;
    records_.push_back(std::move(*pending_));
    pending_.reset();
}

bool Journal::flush()
{
    timer_.stop();
    takePending();
    for (std::size_t i = 0; i < linesDirty_.size(); ++i) {
        if (!linesDirty_[i] || !sources_[i]) continue;
        linesDirty_[i] = false;
        records_.push_back(JournalLines{StoreFile(i), sources_[i]()});
    }
    if (records_.empty()) return false;
    if (!open_) {
        std::vector<JournalRecord> start(bases_.begin(), bases_.end());
        std::move(records_.begin(), records_.end(), std::back_inserter(start));
        records_.clear();
        writer_.create(std::move(start));
        open_ = true;
        return true;
    }
    writer_.append(std::exchange(records_, {}));
    return true;
}
