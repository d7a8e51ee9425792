#pragma once
// What the start-up managed to read, so the shut-down never writes over stored content that this
// run did not read: a file that existed but was not read in full keeps its contents on disk, and a
// settings line whose start-up step was not carried out keeps the text the settings file held.
// It also keeps which version of each file the diary last read or wrote, so a version someone else
// put there since is never written over without a word.

#include "store/file_identity.h"

#include <QString>

#include <array>
#include <optional>

enum class StoreFile { Jotter, Phrase, Times, Personal, Business, Conf };

// The file names as the store knows them: "Jotter.txt", "phrase.txt", ...
QString storeFileName(StoreFile file);

class StoreLedger {
public:
    // Also notes the version on disk now.
    void markRead(StoreFile file);
    bool wasRead(StoreFile file) const;
    // The diary wrote the file, which now holds the version on disk.
    void markWritten(StoreFile file);
    // True when the shut-down may write the file: it was read in full or written by the diary, or no
    // such file exists now.
    bool mayWrite(StoreFile file) const;
    // The version the diary last read or wrote; none when it did neither.
    std::optional<FileIdentity> knownVersion(StoreFile file) const { return versions_[std::size_t(file)]; }

    // Settings lines 1 to 5: whether the start-up step that applies the line was carried out
    // (successfully or with the error reported for it).
    void markLineReached(int line);
    bool lineReached(int line) const;

private:
    std::array<bool, 6> read_{};
    std::array<bool, 6> written_{};
    std::array<std::optional<FileIdentity>, 6> versions_{};
    std::array<bool, 6> lineReached_{};
};
