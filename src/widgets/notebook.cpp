/*
 * Tells clicks on the tab row or beside it from clicks on the pages, and steps through the pages
 * by arrow key. The event filter on the tab bar and the notebook's own mouse handlers both feed
 * pressed and released, which share pressedOutsidePages_. layOutPages stands apart from this and
 * sizes the pages ahead of the first show.
 */
#include "widgets/notebook.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

Notebook::Notebook(const QString &name, QWidget *parent) : QTabWidget(parent)
{
    setObjectName(name);
    tabBar()->installEventFilter(this);
}

void Notebook::layOutPages()
{
    if (isVisible() || count() == 0) return;
    // As QTabWidget places its page stack once it is visible.
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    // The pages' common parent is QTabWidget's internal stack, which has no accessor of its own.
    QWidget *stack = widget(0)->parentWidget();
    stack->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this));
    for (int i = 0; i < count(); ++i) {
        widget(i)->setGeometry(stack->contentsRect());
        if (QLayout *layout = widget(i)->layout()) {
            // Hidden, the page has not told its layout of the new size.
            layout->invalidate();
            // A layout still marked as activated would skip this call, hence the invalidate before
            // it.
            layout->activate();
        }
    }
}

bool Notebook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != tabBar()) return QTabWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The event's position is relative to the tab bar, while outsidePages expects the
        // notebook's coordinates.
        const QPoint at = tabBar()->mapTo(this, mouse->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress)
            pressed(*mouse, at);
        else
            released(*mouse, at);
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        int step = 0;
        if (key == Qt::Key_Left || key == Qt::Key_Up) step = -1;
        if (key == Qt::Key_Right || key == Qt::Key_Down) step = 1;
        if (step == 0 || count() == 0) break;
        // Adding the count keeps the sum from going negative: of three pages, left from 0 gives (0
        // - 1 + 3) % 3 = 2, and right from 2 gives 6 % 3 = 0.
        setCurrentIndex((currentIndex() + step + count()) % count());
        emit clicked();
        // The key stops here, or the tab bar would act on it as well.
        return true;
    }
    default:
        break;
    }
    return QTabWidget::eventFilter(watched, event);
}

// The strip beside the tabs is the notebook's own; the tab bar's clicks come through the filter.
void Notebook::mousePressEvent(QMouseEvent *event)
{
    pressed(*event, event->position().toPoint());
    QTabWidget::mousePressEvent(event);
}

void Notebook::mouseReleaseEvent(QMouseEvent *event)
{
    released(*event, event->position().toPoint());
    QTabWidget::mouseReleaseEvent(event);
}

void Notebook::pressed(const QMouseEvent &event, QPoint at)
{
    if (event.button() == Qt::LeftButton) pressedOutsidePages_ = outsidePages(at);
}

void Notebook::released(const QMouseEvent &event, QPoint at)
{
    if (event.button() != Qt::LeftButton || !pressedOutsidePages_) return;
    // Cleared before the position is tested, so a release over a page also ends the click, and a
    // release arriving by both routes emits once.
    pressedOutsidePages_ = false;
    if (outsidePages(at)) emit clicked();
}

bool Notebook::outsidePages(QPoint at) const
{
    // Without pages there is no stack, and the whole notebook counts as outside.
    const QWidget *stack = count() > 0 ? widget(0)->parentWidget() : nullptr;
    return rect().contains(at) && !(stack && stack->geometry().contains(at));
}
