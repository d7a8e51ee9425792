#pragma once
// A diamond filled with its brush colour, with a caption in its own font and colour that may be
// turned by an angle and wrapped onto several lines within the shape.

#include <QWidget>

#include <optional>

class ShapeControl : public QWidget {
    Q_OBJECT
public:
    explicit ShapeControl(QWidget *parent = nullptr);

    void setBrushColor(const QColor &colour);
    QColor brushColor() const { return brush_; }
    void setCaption(const QString &caption);
    QString caption() const { return caption_; }
    void setCaptionFont(const QFont &font);
    void setCaptionColor(const QColor &colour);
    QColor captionColor() const { return captionColour_; }
    // Degrees, counter-clockwise, about the caption's centre.
    void setCaptionAngle(int degrees);
    // The caption's top in pixels from the shape's top; centred until set.
    void setCaptionPosY(int y);
    void setMultiLine(bool multiLine);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF captionBox() const;

    QColor brush_ = Qt::white;
    QString caption_;
    QFont captionFont_;
    QColor captionColour_ = Qt::black;
    int angle_ = 0;
    std::optional<int> posY_;
    bool multiLine_ = false;
};
