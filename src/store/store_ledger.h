#pragma once
// What the start-up managed to read, so the shut-down never writes over stored content that this
// run did not read: a file that existed but was not read in full keeps its contents on disk, and a
// settings line whose start-up step was not carried out keeps the text the settings file held.

#include <QString>

#include <array>

enum class StoreFile { Jotter, Phrase, Times, Personal, Business, Conf };

// The file names as the store knows them: "Jotter.txt", "phrase.txt", ...
QString storeFileName(StoreFile file);

class StoreLedger {
public:
    void markRead(StoreFile file);
    bool wasRead(StoreFile file) const;
    // True when the shut-down may write the file: it was read in full, or no such file exists now.
    bool mayWrite(StoreFile file) const;

    // Settings lines 1 to 5: whether the start-up step that applies the line was carried out
    // (successfully or with the error reported for it).
    void markLineReached(int line);
    bool lineReached(int line) const;

private:
    std::array<bool, 6> read_{};
    std::array<bool, 6> lineReached_{};
};
