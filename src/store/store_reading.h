#pragma once
// The start-up's reading of the six store files. Begun ahead, it opens the store (looks at its folder
// and locks it), mends what an interrupted write left, reads every file and removes the old files the
// last run's renames left, on a thread of its own while the program connects to the display and builds
// the window; the start-up then takes each file at its own step and meets there the error reading it
// raised, as if it read it then. Not begun, each file is read when it is taken.

#include "store/file_identity.h"
#include "store/journal.h"
#include "store/store_ledger.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <future>
#include <thread>

struct StoreRead {
    QString text;           // a memo's or the settings file's
    QStringList items;      // a list's
    FileIdentity version;   // as it was on disk just after it was read
    bool asWritten = false; // a memo's file held its text as the diary writes it (line breaks CR LF)
};

class StoreReading {
public:
    // journalPath gives, once the store is open, where a journal that a run which did not end normally
    // left would be: what it says was being written is mended first.
    explicit StoreReading(std::function<QString()> journalPath = [] { return QString::fromLatin1(kJournalName); })
        : journalPath_(std::move(journalPath))
    {
    }
    ~StoreReading();
    StoreReading(const StoreReading &) = delete;
    StoreReading &operator=(const StoreReading &) = delete;

    // At most once. open runs first, on the thread: false when the store may not be read (another diary
    // holds it), and then nothing is mended or read.
    void beginAhead(std::function<bool()> open = [] { return true; });
    // Waits for open: whether the store may be read. Raises what open raised.
    bool waitUntilOpen();
    // Raises what mending the store or reading the file raised. Each file is taken once; the mending
    // comes before the first.
    StoreRead take(StoreFile file);

private:
    static StoreRead read(StoreFile file);
    static void mend(const QString &journalPath);

    std::function<QString()> journalPath_;
    bool ahead_ = false;
    bool mended_ = false;
    std::promise<bool> opened_;
    std::array<std::promise<StoreRead>, storeFileCount> promises_;
    std::thread thread_;
};
