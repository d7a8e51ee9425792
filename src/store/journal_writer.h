#pragma once
// Puts the journal's records on disk from a thread of its own, so encoding, writing and syncing never
// hold up typing, however much was pasted. Jobs run in the order given; after each batch the data is
// synced (fdatasync).
// A journal that cannot be written changes nothing else: the store is written at the end as always.
// What the disk refuses (it is full, or a size limit is reached) is cut off again and tried once more
// with the next batch (an empty append will do), so the journal is whole again as soon as there is room.
// So is a file that could not be made at all, where no other diary holds one under its name.

#include "store/journal_format.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Whether a running diary writes the journal at path: its writer holds the open file against others, so a
// second diary that got past a lock file taken away does not take it for a crashed run's.
bool journalInUse(const QString &path);

class JournalWriter {
public:
    // told hears, on the writer's thread, each time the file comes to lack some record given, or to
    // hold them all again; a removed journal lacks nothing.
    explicit JournalWriter(QString path, std::function<void(bool whole)> told = {});
    // Finishes the jobs given, then stops. The file stays.
    ~JournalWriter();
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // Starts the file afresh: the header, then these records.
    void create(std::vector<JournalRecord> records);
    // Goes on with the file as it is up to keep, cutting off what follows.
    void resume(qint64 keep);
    void append(std::vector<JournalRecord> records);
    // Removes the file, once every job before has run.
    void remove();
    // Waits until every job given so far is done and synced; true when the file holds every record
    // given since it was created or resumed (and its name is on disk too).
    bool wait();
    // What wait() would say of the jobs done so far, without waiting for the rest.
    bool heldAll();

private:
    enum class Kind { Create, Resume, Append, Remove };
    struct Job {
        Kind kind;
        std::vector<JournalRecord> records;
        qint64 keep = 0;
    };
    void give(Job job);
    void run();

    const QString path_;
    const std::function<void(bool)> told_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    bool onDisk_ = false;
    std::thread thread_;
};
