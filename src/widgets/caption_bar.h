#pragma once
// The caption strip of a frameless window: icon with its system menu, caption text, minimise and close.
// Dragging it moves the window; a left double-click on it (not on the icon or the buttons) is reported.

#include <QStyle>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QToolButton;

class CaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget *parent);

    void setCaption(const QString &caption);
    QString caption() const { return caption_; }
    void setIcon(const QIcon &icon);
    // Below the icon, as a press on the icon opens it.
    void showSystemMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void captionDoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Drag {
        QPoint pressGlobal;
        QPoint windowAtPress;
        bool manual = false;
    };

    QToolButton *makeButton(const QString &name, const QString &text, QStyle::StandardPixmap glyph);
    QMenu *makeSystemMenu();
    bool iconEvent(QEvent *event);
    bool systemMenuEvent(QEvent *event);
    QRect textRect() const;

    QString caption_;
    QLabel *icon_;
    QToolButton *minimizeButton_;
    QToolButton *closeButton_;
    QMenu *systemMenu_;
    std::optional<Drag> drag_;
};
