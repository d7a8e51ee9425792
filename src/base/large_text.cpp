#include "base/large_text.h"

#include "base/huge_pages.h"

#include <cstring>

namespace {

// Below this many characters a text takes no huge page of its own, and a copy of it costs little.
constexpr qsizetype kLarge = qsizetype(1) << 20;

// The room behind a large text: for a 20 MB memo, weeks of typing. Not yet written, it costs no memory.
qsizetype room(qsizetype size)
{
    return size < kLarge ? 0 : size / 32;
}

} // namespace

QString unwrittenText(qsizetype size)
{
    // A large text begins on a huge page boundary, so its first pages are huge too: it takes up to a
    // huge page more of the block, before it, where nothing is ever written and so no memory is used.
    const qsizetype lead = size < kLarge ? 0 : qsizetype(kHugePage / sizeof(QChar));
    QString text(size + room(size) + lead, Qt::Uninitialized);
    // Removed from the front, characters leave the buffer where it is: the string moves its start.
    if (lead > 0) text.remove(0, qsizetype(bytesToHugePage(text.constData()) / sizeof(QChar)));
    // The terminating null the string has written behind its characters lies outside the advice.
    adviseHugePages(text.data(), std::size_t(text.size()) * sizeof(QChar));
    text.truncate(size);
    return text;
}

void makeRoom(QString &text, qsizetype size)
{
    if (size < kLarge || (text.isDetached() && size - text.size() <= text.data_ptr().freeSpaceAtEnd())) return;
    QString moved = unwrittenText(qMax(size, text.size()));
    std::memcpy(moved.data(), text.constData(), std::size_t(text.size()) * sizeof(QChar));
    moved.truncate(text.size());
    text.swap(moved);
}
