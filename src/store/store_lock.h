#pragma once
// One diary per store folder: a lock file beside the store files, held from before the store is read
// until after it is written, so a second copy can never write over the first one's entries. Where the
// store folder takes no new file, the lock is kept in the user's folder for that store (store_places.h).

#include "store/store_places.h"

#include <QLockFile>

class StoreLock {
public:
    // The lock file's name in the store folder.
    static QString fileName();

    // Takes the lock where places keep the diary's own files. A lock left by a run that ended without
    // releasing it (its process is gone) is taken over.
    explicit StoreLock(const StorePlaces &places = StorePlaces());

    // True when another running diary holds the lock. A folder where no lock file can be made is no
    // reason to refuse the diary: it then runs without the lock.
    bool heldElsewhere() const { return !heldPath_.isEmpty(); }
    // What the user is told when it is: a lock taken on another computer (a shared folder) cannot be
    // judged from here, so the message names that computer and how to free the folder.
    QString heldMessage() const;
    // Gives the folder free before the process ends without taking its objects apart.
    void release() { lock_.unlock(); }
    // Takes the lock again when its file went while the diary ran (a tool that cleans hidden files), so
    // a second diary cannot open the folder; meanwhile another may have taken it.
    void keep();

private:
    QLockFile lock_;
    QString heldPath_; // the lock file another diary holds
    bool heldInStore_ = false;
};
