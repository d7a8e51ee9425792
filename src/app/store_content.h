#pragma once
// The store's content in plain values, as the start-up reads it before the memo view's controls exist:
// they are built after the first paint and take it over then. Until then the start-up, the journal's
// recovery and the texts kept for files not read work on it here. It starts as the layout's contents
// of those controls.

#include "app/window_settings.h"
#include "memo/top_bar.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

enum class StoreFile;

struct StoreContent {
    QString jotter = QStringLiteral("\n");
    QStringList phrases;
    QStringList times = layoutTimes();
    QString personal = QStringLiteral("persmemo\n");
    QString business = QStringLiteral("busmemo\n");
    QString settings; // the settings file's text
    SettingsValues values;
    // The Business memo and the preview took the Personal memo's colours; until then they keep their own.
    bool coloursSpread = false;
    // None: the reminder calendar opens where it would by itself.
    std::optional<QDate> reminderCalendarDate;

    // The text of the Jotter, Personal or Business page.
    QString &memo(StoreFile file);
    const QString &memo(StoreFile file) const;
    // The items of the phrase or times list.
    QStringList &list(StoreFile file);
    const QStringList &list(StoreFile file) const;
    // What the journal measures a file's content by: a list's items, a text's characters.
    qsizetype length(StoreFile file) const;
    // Applies settings lines as a whole: the colours reach every memo and the preview.
    void applySettingsLines(const QStringList &lines);
};
