#include "memo/pick_list.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>

namespace {

constexpr int kItemHeight = 23;

// The opened list of Qt's combo box only moves its highlight on the arrow keys; here each step
// selects, as the diary's lists have always done.
class StepListView : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;

signals:
    void stepped(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QModelIndex before = currentIndex();
        QListView::keyPressEvent(event);
        if (currentIndex().isValid() && currentIndex() != before) emit stepped(currentIndex().row());
    }
};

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

#include "pick_list.moc"
