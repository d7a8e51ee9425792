#pragma once
// What the start-up managed to read, so the shut-down never writes over stored content that this
// run did not read: a file that existed but was not read in full keeps its contents on disk, and a
// settings line whose start-up step was not carried out keeps the text the settings file held.
// It also keeps which version of each file the diary last read or wrote, so a version someone else
// put there since is never written over without a word.

#include "store/file_identity.h"
#include "store/settings_lines.h"

#include <QString>

#include <array>
#include <optional>

enum class StoreFile { Jotter, Phrase, Times, Personal, Business, Conf };
inline constexpr std::size_t storeFileCount = std::size_t(StoreFile::Conf) + 1;
inline constexpr std::array<StoreFile, storeFileCount> storeFiles{
    StoreFile::Jotter, StoreFile::Phrase, StoreFile::Times, StoreFile::Personal, StoreFile::Business, StoreFile::Conf};
static_assert(
    [] {
        for (std::size_t i = 0; i < storeFiles.size(); ++i)
            if (std::size_t(storeFiles[i]) != i) return false;
        return true;
    }(),
    "every store file, in StoreFile's order");

// The store's files by name, in the order of StoreFile: the names start-up and shut-down use, and
// the names Print writes a memo page under. Print writes the Jotter as "jotter.txt"; the store
// matches names without regard to letter case (storePath), so that is the same file as
// "Jotter.txt" whenever either exists, and only a Print with neither there creates it in lower case.
// Then what the user knows each file as, for the messages that name it.
struct StoreFileNames {
    const char *stored;
    const char *printed; // none for the lists and the settings file
    const char *page;    // the page or the list it fills
    const char *holder;  // the same named as what holds the text
};
inline constexpr std::array<StoreFileNames, storeFileCount> storeFileNames{{
    {"Jotter.txt", "jotter.txt", "Jotter", "the Jotter"},
    {"phrase.txt", nullptr, "the phrase list", "the phrase list"},
    {"times.txt", nullptr, "the times list", "the times list"},
    {"personal.txt", "personal.txt", "Personal", "the Personal memo"},
    {"business.txt", "business.txt", "Business", "the Business memo"},
    {"conf.txt", nullptr, "the settings", "the settings"},
}};
static_assert(storeFileNames.back().stored != nullptr, "a name for each store file");

QString storeFileName(StoreFile file);
QString printFileName(StoreFile file); // empty for a file Print never writes
// "Personal" as the page, "the Personal memo" as the holder.
enum class ShownAs { Page, Holder };
QString shownName(StoreFile file, ShownAs as);

class StoreLedger {
public:
    // Also notes the version on disk now, or the one given as it was when the file was read, and
    // whether that held its text as the diary writes it.
    void markRead(StoreFile file);
    void markRead(StoreFile file, const FileIdentity &version, bool asWritten = false);
    bool wasRead(StoreFile file) const;
    // The diary wrote the file, which now holds the version on disk.
    void markWritten(StoreFile file);
    bool wasWritten(StoreFile file) const { return written_[std::size_t(file)]; }
    // True when the shut-down may write the file: it was read in full or written by the diary, or no
    // such file exists now.
    bool mayWrite(StoreFile file) const;
    // The version the diary last read or wrote; none when it did neither.
    std::optional<FileIdentity> knownVersion(StoreFile file) const { return versions_[std::size_t(file)]; }
    // True when that version holds its text in the very bytes the diary would write for it.
    bool knownAsWritten(StoreFile file) const { return asWritten_[std::size_t(file)]; }

    // Settings lines 1 to 5: whether the start-up step that applies the line was carried out
    // (successfully or with the error reported for it).
    void markLineReached(int line);
    bool lineReached(int line) const;

private:
    std::array<bool, storeFileCount> read_{};
    std::array<bool, storeFileCount> written_{};
    std::array<std::optional<FileIdentity>, storeFileCount> versions_{};
    std::array<bool, storeFileCount> asWritten_{};
    std::array<bool, settingsLineCount> lineReached_{};
};
