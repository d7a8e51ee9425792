#pragma once
// The store's code page as ICU knows it, one byte at a time, and the store's text format written out
// plainly: an oracle independent of the readers and writers it checks.

#include <QHash>
#include <QStringDecoder>
#include <QStringList>

#include <array>

struct Cp1252Oracle {
    std::array<QChar, 256> toChar;
    QHash<QChar, char> toByte;

    Cp1252Oracle()
    {
        QStringDecoder decoder("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const QString c = decoder(QByteArray(1, char(b)));
            toChar[b] = c.size() == 1 ? c[0] : QChar(0xFFFD);
            toByte.insert(toChar[b], char(b));
        }
    }

    // The memo text a file's bytes give: CR LF, CR and LF each end a line, every other byte is a character.
    QString memoText(const QByteArray &bytes) const
    {
        QString text;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
            text += bytes[i] == '\r' ? QChar('\n') : toChar[uchar(bytes[i])];
        }
        return text;
    }

    QStringList listItems(const QString &text) const
    {
        QStringList items;
        QString line;
        for (QChar c : text) {
            if (c == QLatin1Char('\n')) {
                items.append(line);
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.isEmpty()) items.append(line);
        return items;
    }

    QByteArray fileOf(const QString &text) const
    {
        QByteArray bytes;
        for (QChar c : text)
            bytes += c == QLatin1Char('\n') ? QByteArray("\r\n") : QByteArray(1, toByte.value(c, '?'));
        return bytes;
    }
};
