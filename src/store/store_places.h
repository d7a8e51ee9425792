#pragma once
// Where the diary keeps files of its own for the store in the working directory: its lock, its
// recovery journal, and copies of texts it could not save. They go beside the store files; when the
// store folder takes no new files (read-only for this user, or on a read-only disk), they go into a
// folder of the user's own kept for that store alone, <data folder>/dovetide/stores/<key>, the key
// made from the store folder's canonical path so that two stores never share one.

#include <QString>

class StorePlaces {
public:
    // Everything beside the store files.
    StorePlaces();
    // Looks at the working directory; when it takes no new file, makes the user's folder for it.
    static StorePlaces ofWorkingDirectory();

    bool storeTakesNewFiles() const { return storeTakesNewFiles_; }
    // The user's folder for this store, whether in use or not; empty when the system names no data folder.
    const QString &fallbackFolder() const { return fallback_; }
    // Where the diary's own files go: "." or the user's folder. Empty when the store folder takes no new
    // file and the user's folder could not be made either.
    const QString &ownFolder() const { return own_; }
    // True when this start made the user's folder: the user has not been told of it yet.
    bool fallbackIsNew() const { return fallbackIsNew_; }

    QString lockPath() const;
    // The journal a run that did not end normally left, beside the store or else in the user's folder;
    // without one, where this run's goes.
    const QString &journalPath() const { return journal_; }

private:
    bool storeTakesNewFiles_ = true;
    bool fallbackIsNew_ = false;
    QString fallback_;
    QString own_;
    QString journal_;
};

// The user's folder for the store folder at this canonical path; empty when the system names no data folder.
QString fallbackFolderFor(const QString &canonicalStore);
