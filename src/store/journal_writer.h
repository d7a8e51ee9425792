#pragma once
// Puts the journal's bytes on disk from a thread of its own, so writing and syncing never hold up
// typing. Jobs run in the order given; after each batch the data is synced (fdatasync).
// A journal that cannot be written changes nothing else: the store is written at the end as always.

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class JournalWriter {
public:
    explicit JournalWriter(QString path);
    // Finishes the jobs given, then stops. The file stays.
    ~JournalWriter();
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // Starts the file afresh with these bytes.
    void create(QByteArray bytes);
    // Goes on with the file as it is up to keep, cutting off what follows.
    void resume(qint64 keep);
    void append(QByteArray bytes);
    // Removes the file, once every job before has run.
    void remove();
    // Waits until every job given so far is done and synced.
    void wait();

private:
    enum class Kind { Create, Resume, Append, Remove };
    struct Job {
        Kind kind;
        QByteArray bytes;
        qint64 keep = 0;
    };
    void give(Job job);
    void run();

    const QString path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
