#pragma once
// A panel with a background colour and up to two bevels, outer and inner.

#include <QFrame>

class Panel : public QFrame {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };

    Panel(const QString &name, QWidget *parent, const QColor &colour = QColor(), Bevel outer = Bevel::Raised,
          Bevel inner = Bevel::None, int bevelWidth = 1);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Bevel outer_;
    Bevel inner_;
    int bevelWidth_;
};
