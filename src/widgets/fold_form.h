#pragma once
// A fixed-size top-level window that draws its own caption bar and folds to it on a double-click there.
// The window manager's frame is left off because no window manager reports a double-click on its title.

#include <QWidget>

class CaptionBar;

class FoldForm : public QWidget {
    Q_OBJECT
public:
    explicit FoldForm(QWidget *parent = nullptr);

    QWidget *clientArea() const { return clientArea_; }
    void setClientSize(QSize size);

    // The text in the caption bar; the window title stays the taskbar's.
    void setCaption(const QString &caption);
    QString caption() const;
    void setIcon(const QIcon &icon);
    void showSystemMenu();

    bool isFolded() const { return folded_; }
    void toggleFold();
    int heightBeforeFolding() const { return heightBeforeFolding_; }

signals:
    void heightChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int foldedHeight() const;
    int unfoldedHeight() const;

    CaptionBar *captionBar_;
    // Clips the client area: folding shrinks it, so the controls beneath keep their size, visibility and
    // focus.
    QWidget *body_;
    QWidget *clientArea_;
    bool folded_ = false;
    int heightBeforeFolding_ = 0;
};
