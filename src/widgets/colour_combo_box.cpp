#include "widgets/colour_combo_box.h"

#include "widgets/accessible_widgets.h"
#include "widgets/scheme_change.h"
#include "widgets/step_list_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <array>
#include <utility>

namespace {

struct NamedColour {
    const char *name;
    ColourValue value;
};

constexpr std::array<NamedColour, 16> kBasicColours{{
    {"Black", 0},
    {"Maroon", 128},
    {"Green", 32768},
    {"Olive", 32896},
    {"Navy", 8388608},
    {"Purple", 8388736},
    {"Teal", 8421376},
    {"Gray", 8421504},
    {"Silver", 12632256},
    {"Red", 255},
    {"Lime", 65280},
    {"Yellow", 65535},
    {"Blue", 16711680},
    {"Fuchsia", 16711935},
    {"Aqua", 16776960},
    {"White", 16777215},
}};

// In their numbering: the n-th is system colour n.
constexpr std::array<const char *, 25> kSystemColours{
    "ScrollBar",    "Background",     "ActiveCaption", "InactiveCaption", "Menu",
    "Window",       "WindowFrame",    "MenuText",      "WindowText",      "CaptionText",
    "ActiveBorder", "InactiveBorder", "AppWorkSpace",  "Highlight",       "HighlightText",
    "BtnFace",      "BtnShadow",      "GrayText",      "BtnText",         "InactiveCaptionText",
    "BtnHighlight", "3DDkShadow",     "3DLight",       "InfoText",        "InfoBk",
};

constexpr QSize kSwatch(22, 14);
constexpr int kOpenRows = 14;

QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(kSwatch);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

bool isStepKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

ColourComboBox::ColourComboBox(QWidget *parent) : QComboBox(parent)
{
    installWidgetAccessibility();
    setEditable(false);
    setIconSize(kSwatch);
    for (const NamedColour &colour : kBasicColours)
        addItem(QString::fromLatin1(colour.name), colour.value);
    for (int n = 0; n < int(kSystemColours.size()); ++n)
        addItem(QString::fromLatin1(kSystemColours[std::size_t(n)]), systemColour(n));
    refreshSwatches();
    setCurrentIndex(-1);
    // A list of its own rather than a menu the height of the screen: some rows and a scroll bar.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    setMaxVisibleItems(kOpenRows);
    auto *steps = new StepListView(this);
    setView(steps);
    connect(steps, &StepListView::stepped, this, &ColourComboBox::stepInOpenList);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { changed_ = true; });
    connect(this, &QComboBox::activated, this, &ColourComboBox::userChose);
    onSchemeChange(this, [this] { refreshSwatches(); });
}

ColourValue ColourComboBox::selectedColour() const
{
    return currentIndex() < 0 ? -1 : currentData().value<ColourValue>();
}

void ColourComboBox::showPopup()
{
    changed_ = false;
    pickFromOpenList_ = false;
    droppedDown_ = true;
    shownAtOpening_ = currentIndex();
    QComboBox::showPopup();
    // With nothing selected, the first step down selects the first entry.
    if (currentIndex() < 0) view()->setCurrentIndex(QModelIndex());
}

void ColourComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // A pick in the open list raises activated() once the list has closed.
    if (droppedDown_) pickFromOpenList_ = true;
    droppedDown_ = false;
}

// An arrow or page step in the open list is a change of selection at once, as in the closed list.
void ColourComboBox::stepInOpenList(int row)
{
    changed_ = false;
    setCurrentIndex(row);
    if (std::exchange(changed_, false)) emit clicked();
}

// activated() also follows a pick of the entry already selected, which is no change. A pick from the
// open list passes the focus when the selection differs from the one the list opened on, whether its
// own change or the arrow steps before it made the difference.
void ColourComboBox::userChose()
{
    const bool fromOpenList = std::exchange(pickFromOpenList_, false);
    const bool changed = std::exchange(changed_, false);
    if (changed) emit clicked();
    if (fromOpenList ? currentIndex() != shownAtOpening_ : changed && !steppingByKey_) passFocus();
}

void ColourComboBox::keyPressEvent(QKeyEvent *event)
{
    changed_ = false;
    pickFromOpenList_ = false;
    steppingByKey_ = isStepKey(event->key());
    QComboBox::keyPressEvent(event);
    steppingByKey_ = false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) passFocus();
}

void ColourComboBox::wheelEvent(QWheelEvent *event)
{
    changed_ = false;
    pickFromOpenList_ = false;
    QComboBox::wheelEvent(event);
}

// System colours follow the user's scheme, so their swatches are redrawn when it changes.
void ColourComboBox::refreshSwatches()
{
    const QPalette scheme = QGuiApplication::palette();
    for (int i = 0; i < count(); ++i)
        setItemIcon(i, swatch(resolveColour(itemData(i).value<ColourValue>(), scheme)));
}

void ColourComboBox::passFocus()
{
    if (focusControl_) focusControl_->setFocus(Qt::OtherFocusReason);
}
