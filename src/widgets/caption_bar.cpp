#include "widgets/caption_bar.h"

#include "widgets/accessible_widgets.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace {

constexpr int iconSize = 16;
constexpr int margin = 2;

QFont captionFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return font;
}

} // namespace

CaptionBar::CaptionBar(QWidget *parent)
    : QWidget(parent), icon_(new QLabel(this)),
      minimizeButton_(makeButton(QStringLiteral("minimizeButton"), tr("Minimize"), QStyle::SP_TitleBarMinButton)),
      closeButton_(makeButton(QStringLiteral("closeButton"), tr("Close"), QStyle::SP_TitleBarCloseButton)),
      systemMenu_(makeSystemMenu())
{
    installWidgetAccessibility();
    setObjectName(QStringLiteral("captionBar"));
    setFont(captionFont());
    setFocusPolicy(Qt::NoFocus);
    icon_->setObjectName(QStringLiteral("captionIcon"));
    icon_->setAccessibleName(tr("System menu"));
    icon_->setFixedSize(iconSize, iconSize);
    icon_->installEventFilter(this);
    connect(minimizeButton_, &QToolButton::clicked, this, [this] { window()->showMinimized(); });
    connect(closeButton_, &QToolButton::clicked, this, [this] { window()->close(); });
}

QToolButton *CaptionBar::makeButton(const QString &name, const QString &text, QStyle::StandardPixmap glyph)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setToolTip(text);
    button->setIcon(style()->standardIcon(glyph, nullptr, button));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Only what a fixed-size window offers: no Restore, Size or Maximize. Close keeps its Alt+F4 even
// where no window manager provides one (a bare X server, the headless platform).
QMenu *CaptionBar::makeSystemMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("systemMenu"));
    menu->addAction(tr("Mi&nimize"), this, [this] { window()->showMinimized(); });
    menu->addSeparator();
    QAction *close = menu->addAction(tr("&Close"), this, [this] { window()->close(); });
    close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    addAction(close);
    // A click outside the open menu only closes it, as the system's own menus do.
    menu->setAttribute(Qt::WA_NoMouseReplay);
    menu->installEventFilter(this);
    return menu;
}

void CaptionBar::setCaption(const QString &caption)
{
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void CaptionBar::setIcon(const QIcon &icon)
{
    icon_->setPixmap(icon.pixmap(iconSize, iconSize));
}

QSize CaptionBar::sizeHint() const
{
    const int height = qMax(fontMetrics().height(), iconSize) + 2 * margin + 2;
    return {10 * height, height};
}

QRect CaptionBar::textRect() const
{
    const int left = icon_->geometry().right() + 2 * margin;
    return {left, 0, minimizeButton_->x() - margin - left, height()};
}

void CaptionBar::resizeEvent(QResizeEvent *)
{
    const int buttonHeight = height() - 2 * margin;
    const QSize button(buttonHeight + 2, buttonHeight);
    closeButton_->setGeometry(QRect(QPoint(width() - margin - button.width(), margin), button));
    minimizeButton_->setGeometry(QRect(QPoint(closeButton_->x() - margin - button.width(), margin), button));
    icon_->move(margin + 1, (height() - iconSize) / 2);
}

void CaptionBar::paintEvent(QPaintEvent *)
{
    const bool active = isActiveWindow();
    const QColor base = active ? palette().color(QPalette::Highlight) : palette().color(QPalette::Dark);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, base.darker(active ? 140 : 100));
    gradient.setColorAt(1, base.lighter(150));
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
    painter.setPen(palette().color(active ? QPalette::HighlightedText : QPalette::Light));
    const QRect text = textRect();
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(caption_, Qt::ElideRight, text.width()));
}

void CaptionBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) update();
    QWidget::changeEvent(event);
}

void CaptionBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    drag_ = Drag{event->globalPosition().toPoint(), window()->pos()};
}

// The window manager moves the window only once the pointer has left the press point: taking the pointer
// at the press would swallow the second click of a double-click.
void CaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!drag_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint global = event->globalPosition().toPoint();
    if (!drag_->manual) {
        if ((global - drag_->pressGlobal).manhattanLength() < QApplication::startDragDistance()) return;
        QWindow *handle = window()->windowHandle();
        if (handle && handle->startSystemMove()) {
            drag_.reset();
            return;
        }
        drag_->manual = true;
    }
    window()->move(drag_->windowAtPress + global - drag_->pressGlobal);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent *)
{
    drag_.reset();
}

void CaptionBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    drag_.reset();
    if (event->button() == Qt::LeftButton) emit captionDoubleClicked();
}

void CaptionBar::showSystemMenu()
{
    systemMenu_->popup(mapToGlobal(QPoint(0, height())));
}

bool CaptionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == icon_) return iconEvent(event);
    if (watched == systemMenu_) return systemMenuEvent(event);
    return QWidget::eventFilter(watched, event);
}

// The icon opens the system menu at the press, as on Windows. None of its clicks may pass to the bar
// beneath, where a double-click folds.
bool CaptionBar::iconEvent(QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        showSystemMenu();
    return true;
}

// The open menu takes the pointer, so the second click of a double-click on the icon reaches the menu, which
// Qt gives the double-click alone, without its press. A double-click on the icon closes the window.
bool CaptionBar::systemMenuEvent(QEvent *event)
{
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QRect iconOnScreen(icon_->mapToGlobal(QPoint()), icon_->size());
    if (mouse->button() != Qt::LeftButton || !iconOnScreen.contains(mouse->globalPosition().toPoint())) return false;
    systemMenu_->hide();
    window()->close();
    return true;
}
