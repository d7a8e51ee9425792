#include "store/journal_readout.h"

namespace {

// Stands for a character of a version the diary no longer has: a noncharacter, never typed.
constexpr char16_t kUnknown = 0xFFFF;

QString markUnknown(const QString &text, const QString &name)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != QChar(kUnknown)) {
            out += text[i++];
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && text[i] == QChar(kUnknown))
            ++i;
        out += QStringLiteral("[... %1 characters of %2 as it was then ...]").arg(i - start).arg(name);
    }
    return out;
}

} // namespace

QString journalReadout(const LeftJournal &left, const QList<StoreFile> &files,
                       const std::function<std::optional<QString>(const JournalBase &)> &baseText)
{
    QStringList parts;
    for (StoreFile file : files) {
        const JournalSegment &segment = left[file];
        if (!segment.holdsChanges()) continue;
        const QString name = storeFileName(file);
        QString heading = QStringLiteral("=== %1 (%2)").arg(shownName(file, ShownAs::Holder), name);
        QString body;
        if (segment.lines) {
            body = segment.lines->join(QLatin1Char('\n'));
        } else {
            const std::optional<QString> known = segment.base ? baseText(*segment.base) : std::nullopt;
            const qsizetype length = segment.base ? qsizetype(segment.base->length) : 0;
            const std::optional<QString> text =
                applyEdits(known ? *known : QString(length, QChar(kUnknown)), segment.edits);
            if (!text) continue;
            if (!known) heading += QStringLiteral(", with what the file held then marked [...]");
            body = known ? *text : markUnknown(*text, name);
        }
        parts << heading + QStringLiteral(" ===\n") + body;
    }
    return parts.join(QStringLiteral("\n\n"));
}
