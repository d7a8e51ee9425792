#pragma once
// A title label whose caption is drawn from its top-left corner, the letters outlined in black and
// filled with a texture picture (a solid colour until one is given); a caption too long for the part
// on show is set smaller, on up to two lines (caption_fit.h). Raises clicked() on a left click.
// A caption set as an alert is a message for the user: screen readers are told of it as one.

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QWidget>

#include <optional>

class GradLabel : public QWidget {
    Q_OBJECT
public:
    explicit GradLabel(QWidget *parent = nullptr);

    void setCaption(const QString &caption, bool alert = false);
    QString caption() const { return caption_; }
    bool isAlert() const { return alert_; }
    void setTexture(const QImage &texture);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void announceWhenSeen();
    QSizeF areaOnShow() const;
    const QPainterPath &letters();

    QString caption_;
    QImage texture_;
    std::optional<QPainterPath> letters_; // the caption's outline as last fitted
    QSizeF lettersArea_;
    QFont lettersFont_;
    bool pressed_ = false;
    bool alert_ = false;
    bool announced_ = false;
};
