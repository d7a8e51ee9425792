/*
 * Stacks a caption bar and a body inside a drawn border, and folds the window by changing its
 * fixed height alone. toggleFold and setClientSize set that height, and resizeEvent then places
 * both children and emits heightChanged. The client area keeps its own fixed size inside the body,
 * which shrinks to nothing when folded. While folded, heightBeforeFolding_ holds the height to
 * return to.
 */
#include "widgets/fold_form.h"

#include "widgets/accessible_widgets.h"
#include "widgets/caption_bar.h"

#include <QAccessible>
#include <QPainter>
#include <QResizeEvent>

namespace {

// A single, non-sizing border, three pixels wide as the system's fixed frame.
constexpr int border = 3;

void drawFrame(QPainter &painter, QRect rect, const QPalette &palette)
{
    // One row for each ring, from the outermost inwards: first the top and left colour, then the
    // bottom and right.
    const QColor lines[border][2] = {
        {palette.color(QPalette::Midlight), palette.color(QPalette::Shadow)},
        {palette.color(QPalette::Light), palette.color(QPalette::Dark)},
        {palette.color(QPalette::Window), palette.color(QPalette::Window)},
    };
    for (int i = 0; i < border; ++i) {
        const QRect r = rect.adjusted(i, i, -i, -i);
        painter.setPen(lines[i][0]);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn second, these lines take the two corners they share with the top and left ones.
        painter.setPen(lines[i][1]);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

} // namespace

FoldForm::FoldForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint),
      captionBar_(new CaptionBar(this)), body_(new QWidget(this)), clientArea_(new QWidget(body_))
{
    installWidgetAccessibility();
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    connect(captionBar_, &CaptionBar::captionDoubleClicked, this, &FoldForm::toggleFold);
    setClientSize(QSize(320, 240)); // until the owner gives its own
}

void FoldForm::setClientSize(QSize size)
{
    // The client area is sized first because unfoldedHeight reads its height.
    clientArea_->setFixedSize(size);
    setFixedWidth(size.width() + 2 * border);
    if (folded_) {
        // A folded window stays folded: the new height is only stored, for the next toggleFold to
        // apply.
        heightBeforeFolding_ = unfoldedHeight();
        return;
    }
    setFixedHeight(unfoldedHeight());
}

void FoldForm::setCaption(const QString &caption)
{
    captionBar_->setCaption(caption);
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

QString FoldForm::caption() const
{
    return captionBar_->caption();
}

void FoldForm::setIcon(const QIcon &icon)
{
    captionBar_->setIcon(icon);
    setWindowIcon(icon);
}

void FoldForm::showSystemMenu()
{
    captionBar_->showSystemMenu();
}

// A fixed height keeps the window from being made taller, folded or not, by the program or the window
// manager.
void FoldForm::toggleFold()
{
    if (folded_) {
        folded_ = false;
        setFixedHeight(heightBeforeFolding_);
        return;
    }
    // The height must be read before the fold replaces it.
    heightBeforeFolding_ = height();
    folded_ = true;
    setFixedHeight(foldedHeight());
}

int FoldForm::foldedHeight() const
{
    return captionBar_->sizeHint().height() + 2 * border;
}

int FoldForm::unfoldedHeight() const
{
    // With a caption bar 20 pixels high and a client area of 240, the folded height is 20 + 6 = 26
    // and the unfolded one 266.
    return foldedHeight() + clientArea_->height();
}

void FoldForm::resizeEvent(QResizeEvent *event)
{
    const int captionHeight = captionBar_->sizeHint().height();
    captionBar_->setGeometry(border, border, width() - 2 * border, captionHeight);
    // At the folded height the subtraction gives exactly 0; the lower limit keeps a still smaller
    // window from giving a negative height.
    body_->setGeometry(border, border + captionHeight, width() - 2 * border,
                       qMax(0, height() - captionHeight - 2 * border));
    // A change of width alone is not reported.
    if (event->size().height() != event->oldSize().height()) emit heightChanged();
}

void FoldForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(painter, rect(), palette());
}
