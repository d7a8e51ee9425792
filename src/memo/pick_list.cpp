#include "memo/pick_list.h"

#include "widgets/step_list_view.h"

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

} // namespace

PickList::PickList(const QString &name, const QString &fieldText, const QString &hint, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(name);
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
    steps->setUniformItemSizes(true);
    setView(steps);
    setItemDelegate(new ItemHeightDelegate(this));
    connect(steps, &StepListView::stepped, this, &QComboBox::setCurrentIndex);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row >= 0) emit picked();
    });
}

void PickList::showPopup()
{
    QComboBox::showPopup();
    if (currentIndex() < 0) view()->setCurrentIndex(QModelIndex());
}
