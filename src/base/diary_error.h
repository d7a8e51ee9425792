#pragma once
// The one error a failing step raises: it carries the message the error box shows.

#include <QString>

#include <exception>

class DiaryError : public std::exception {
public:
    explicit DiaryError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
