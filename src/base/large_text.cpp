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
    QString text(size + room(size), Qt::Uninitialized);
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
