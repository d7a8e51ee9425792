/*
 * Keeps, for each store file, whether it was read or written and the version last seen on disk, in
 * arrays indexed by the StoreFile value. StoreKeeper compares that version with the disk to notice
 * changes made outside.
 */
#include "store/store_ledger.h"

#include "store/text_files.h"

QString storeFileName(StoreFile file)
{
    return QString::fromLatin1(storeFileNames[std::size_t(file)].stored);
}

QString printFileName(StoreFile file)
{
    return QString::fromLatin1(storeFileNames[std::size_t(file)].printed);
}

QString shownName(StoreFile file, ShownAs as)
{
    const StoreFileNames &names = storeFileNames[std::size_t(file)];
    return QString::fromLatin1(as == ShownAs::Page ? names.page : names.holder);
}

void StoreLedger::markRead(StoreFile file)
{
    markRead(file, identityOf(storePath(storeFileName(file))));
}

void StoreLedger::markRead(StoreFile file, const FileIdentity &version, bool asWritten)
{
    read_[std::size_t(file)] = true;
    versions_[std::size_t(file)] = version;
    asWritten_[std::size_t(file)] = asWritten;
}

void StoreLedger::markWritten(StoreFile file)
{
    // Call this once the new text is in place: the identity is taken from disk here, and an
    // earlier call would record the old version.
    written_[std::size_t(file)] = true;
    versions_[std::size_t(file)] = identityOf(storePath(storeFileName(file)));
    asWritten_[std::size_t(file)] = true;
}

bool StoreLedger::wasRead(StoreFile file) const
{
    return read_[std::size_t(file)];
}

bool StoreLedger::mayWrite(StoreFile file) const
{
    // A file that exists but was neither read nor written is refused, so unseen text is not
    // overwritten.
    return wasRead(file) || written_[std::size_t(file)] || !storeFileExists(storeFileName(file));
}

void StoreLedger::markLineReached(int line)
{
    if (line >= 1 && line <= int(lineReached_.size())) lineReached_[std::size_t(line - 1)] = true;
}

bool StoreLedger::lineReached(int line) const
{
    return line >= 1 && line <= int(lineReached_.size()) && lineReached_[std::size_t(line - 1)];
}
