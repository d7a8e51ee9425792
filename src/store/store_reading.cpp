#include "store/store_reading.h"

#include "store/file_growth.h"
#include "store/safe_file.h"
#include "store/text_files.h"

#include <QFileInfo>

StoreReading::~StoreReading()
{
    if (thread_.joinable()) thread_.join();
}

void StoreReading::beginAhead(std::function<bool()> open)
{
    ahead_ = true;
    thread_ = std::thread([this, open = std::move(open)] {
        QString journal;
        try {
            const bool opened = open();
            // Asked before the start-up goes on, which may move what tells it.
            if (opened) journal = journalPath_();
            opened_.set_value(opened);
            if (!opened) return;
        } catch (...) {
            opened_.set_exception(std::current_exception());
            return;
        }
        try {
            mend(journal);
        } catch (...) { // the start-up meets it at its first file
            for (std::promise<StoreRead> &promise : promises_)
                promise.set_exception(std::current_exception());
            return;
        }
        for (StoreFile file : storeFiles) {
            try {
                promises_[std::size_t(file)].set_value(read(file));
            } catch (...) {
                promises_[std::size_t(file)].set_exception(std::current_exception());
            }
        }
        removeRetiredFiles(); // last, as no step of the start-up waits for it
    });
}

bool StoreReading::waitUntilOpen()
{
    return opened_.get_future().get();
}

StoreRead StoreReading::take(StoreFile file)
{
    if (ahead_) return promises_[std::size_t(file)].get_future().get();
    if (!mended_) {
        mended_ = true;
        mend(journalPath_());
        removeRetiredFiles();
    }
    return read(file);
}

void StoreReading::mend(const QString &journalPath)
{
    // The journal's folder is where the store keeps its own files: beside it, or in the user's folder for
    // it when the store folder takes no new file, where a rewrite in place kept its old contents then.
    removeLeftoverTemporaries(QFileInfo(journalPath).path());
    cutBackInterruptedGrowths(journalPath);
}

StoreRead StoreReading::read(StoreFile file)
{
    const QString name = storeFileName(file);
    StoreRead got;
    if (file == StoreFile::Phrase || file == StoreFile::Times)
        got.items = readListFile(name);
    else
        got.text = readMemoFile(name, &got.asWritten);
    got.version = identityOf(storePath(name));
    return got;
}
