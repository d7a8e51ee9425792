/*
 * Finds the field that belongs to a store file, so that callers can work by file.
 */
#include "app/store_content.h"

#include "store/store_ledger.h"

namespace {

// Content is deduced as const or not, so one body serves both overloads of memo. Any file but
// Jotter and Personal yields the Business text, which is why length sorts out the lists and Conf
// first.
template <typename Content> auto &memoOf(Content &content, StoreFile file)
{
    return file == StoreFile::Jotter     ? content.jotter
           : file == StoreFile::Personal ? content.personal
                                         : content.business;
}

} // namespace

QString &StoreContent::memo(StoreFile file)
{
    return memoOf(*this, file);
}

const QString &StoreContent::memo(StoreFile file) const
{
    return memoOf(*this, file);
}

QStringList &StoreContent::list(StoreFile file)
{
    return file == StoreFile::Phrase ? phrases : times;
}

const QStringList &StoreContent::list(StoreFile file) const
{
    return file == StoreFile::Phrase ? phrases : times;
}

qsizetype StoreContent::length(StoreFile file) const
{
    if (file == StoreFile::Phrase || file == StoreFile::Times) return list(file).size();
    return file == StoreFile::Conf ? settings.size() : memo(file).size();
}

void StoreContent::applySettingsLines(const QStringList &lines)
{
    // When a line raises DiaryError, nothing has been assigned yet, so the old values and the flag
    // both stand.
    values = settingsFromLines(lines, values.textSize);
    coloursSpread = true;
}
