#pragma once
// The window caption: the text of the window's own caption bar (the window manager's title stays
// the application title).

#include <QObject>
#include <QString>

class Caption : public QObject {
    Q_OBJECT
public:
    explicit Caption(QString initial) : text_(std::move(initial)) {}
    const QString &text() const { return text_; }
    void setText(const QString &text)
    {
        if (text == text_) return;
        text_ = text;
        emit changed(text_);
    }

signals:
    void changed(const QString &text);

private:
    QString text_;
};
