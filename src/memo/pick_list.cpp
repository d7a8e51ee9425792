#include "memo/pick_list.h"

#include "widgets/accessible_widgets.h"
#include "widgets/step_list_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

constexpr int kItemHeight = 23;

class ItemHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

// A key that edits the field's text rather than moving in the list.
bool editsField(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return !key.text().isEmpty() && key.text().front().isPrint();
    }
}

} // namespace

PickList::PickList(const QString &name, const QString &fieldText, const QString &hint, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(name);
    installWidgetAccessibility();
    setAccessibleName(fieldText);
    setToolTip(hint);
    setEditable(true);
    lineEdit()->setAccessibleName(fieldText);
    setInsertPolicy(NoInsert);
    // Qt would pick the item matching what was typed, through its completer or when editing ends.
    setCompleter(nullptr);
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    setEditText(fieldText);

    // Each arrow step in the open list selects, as the diary's lists have always done.
    auto *steps = new StepListView(this);
    steps->setAccessibleName(fieldText); // the open list is the box's, for a reader as well
    steps->setUniformItemSizes(true);
    setView(steps);
    setItemDelegate(new ItemHeightDelegate(this));
    connect(steps, &StepListView::stepped, this, &QComboBox::setCurrentIndex);
    // Ahead of the open list's own search by typed letters, which would pick the item they begin.
    steps->installEventFilter(this);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row >= 0) emit picked();
    });
}

bool PickList::eventFilter(QObject *watched, QEvent *event)
{
    // Through the box, so that whoever watches its keys (the Delete of a phrase) sees these too.
    if (watched == view() && event->type() == QEvent::KeyPress && editsField(*static_cast<QKeyEvent *>(event))) {
        QCoreApplication::sendEvent(this, event);
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void PickList::showPopup()
{
    QComboBox::showPopup();
    if (currentIndex() < 0) view()->setCurrentIndex(QModelIndex());
}
