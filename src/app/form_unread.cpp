// Pages whose store file the start-up did not read: the shut-down may not write over that file, so
// what the user changed there goes into a file of its own beside it, and both ends of the run say so.

#include "app/memform.h"
#include "app/memo_view.h"
#include "app/window_settings.h"
#include "base/diary_error.h"
#include "base/guard.h"
#include "context/app_context.h"
#include "memo/memo_edit.h"
#include "memo/top_bar.h"
#include "settings/configure_page.h"
#include "store/settings_lines.h"
#include "store/store_ledger.h"
#include "store/text_files.h"

std::function<void()> TMemform::namingFilesNotLoaded(std::function<void()> steps) const
{
    return [this, steps = std::move(steps)] {
        try {
            steps();
        } catch (const DiaryError &e) {
            QStringList unread;
            for (StoreFile file : storeFiles)
                if (!ctx_.ledger.mayWrite(file))
                    unread << QStringLiteral("%1 (%2)").arg(shownName(file, ShownAs::Page), storeFileName(file));
            if (unread.isEmpty()) throw;
            throw DiaryError(errorBoxText(e.message()) + QStringLiteral("\n\nNot loaded, and left as they are: ") +
                             unread.join(QLatin1String(", ")) + QLatin1Char('.'));
        }
    };
}

QString TMemform::storeText(StoreFile file) const
{
    if (file == StoreFile::Conf) return settingsText();
    const StoreContent now = content();
    if (isList(file)) {
        QString text;
        for (const QString &item : now.list(file))
            text += item + QLatin1Char('\n');
        return text;
    }
    return now.memo(file);
}

void TMemform::rememberUnreadTexts()
{
    for (StoreFile file : storeFiles)
        if (!ctx_.ledger.wasRead(file)) unreadTexts_[std::size_t(file)] = storeText(file);
}

bool TMemform::keepUnsaved(StoreFile file)
{
    std::optional<QString> &before = unreadTexts_[std::size_t(file)];
    const QString text = storeText(file);
    if (!before || text == *before) return true;
    return guard(ctx_.platform, [&] {
        const QString name = storeFileName(file);
        const QString kept = ctx_.keeper.keepCopy(name, QStringLiteral("not saved"),
                                                  [&text](const QString &path) { writeMemoFile(path, text); });
        // A later shut-down (a log-off's, then the exit's) keeps only what changed after this.
        before = text;
        QString what = shownName(file, ShownAs::Page);
        what[0] = what[0].toUpper();
        ctx_.keeper.addNotice(QStringLiteral("%1 changed in this run, but %2 was not loaded, so it was left as it "
                                             "is: the new text is kept as \"%3\".")
                                  .arg(what, name, kept));
    });
}

// A line whose start-up step never ran keeps the text the settings file held for it. Where the file
// held nothing for it (no such line, or an empty number) the control's value goes in, so a file that
// lost its lines is whole again after one run.
QString TMemform::settingsText() const
{
    const StoreLedger &ledger = ctx_.ledger;
    const StoreContent now = content();
    const QString &stored = now.settings;
    QString settings = stored;
    const QStringList lines = settingsLines(now.values);
    for (int n = 1; n <= int(lines.size()); ++n) {
        const bool number = n != 3 && n != 4;
        const bool held = hasSettingsLine(stored, n) && !(number && settingsLine(stored, n).isEmpty());
        if (ledger.lineReached(n) || !ledger.wasRead(StoreFile::Conf) || !held)
            settings = withSettingsLine(settings, n, lines[n - 1]);
    }
    return settings;
}
