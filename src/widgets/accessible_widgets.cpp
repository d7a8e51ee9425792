#include "widgets/accessible_widgets.h"

#include "widgets/caption_bar.h"
#include "widgets/day_calendar.h"
#include "widgets/day_calendar_accessible.h"
#include "widgets/fold_form.h"
#include "widgets/grad_label.h"
#include "widgets/scrolling_credits.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace {

class TitleLabelAccessible : public QAccessibleWidget {
public:
    explicit TitleLabelAccessible(GradLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override
    {
        return label()->isAlert() ? QAccessible::Notification : QAccessible::StaticText;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            emit label()->clicked();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    GradLabel *label() const { return static_cast<GradLabel *>(widget()); }
};

// A screen reader's user cannot double-click the bar: folding is one of its actions.
class CaptionBarAccessible : public QAccessibleWidget {
public:
    explicit CaptionBarAccessible(CaptionBar *bar) : QAccessibleWidget(bar, QAccessible::TitleBar) {}

    static QString foldAction() { return CaptionBar::tr("Fold"); }
    QStringList actionNames() const override { return QStringList{foldAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        if (name == foldAction())
            emit static_cast<CaptionBar *>(widget())->captionDoubleClicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

// The window is known by the caption its bar shows, as a window drawn by the system is.
class FoldFormAccessible : public QAccessibleWidget {
public:
    explicit FoldFormAccessible(FoldForm *form) : QAccessibleWidget(form, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return static_cast<FoldForm *>(widget())->caption();
        return QAccessibleWidget::text(t);
    }
};

// Under X, Qt names a list box by the text it shows, leaving the name to a label beside it; the diary's
// boxes have none, so a picked phrase or time would become the box's name. A named box keeps its name,
// whatever it shows, and what it shows is its value (and its name, where it has none of its own).
// Otherwise it is the box Qt makes: its list and its field are its children, and it opens by an action.
class NamedComboAccessible : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !box()->accessibleName().isEmpty()) return box()->accessibleName();
        if (t == QAccessible::Name || t == QAccessible::Value)
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        state.editable = box()->isEditable();
        return state;
    }

    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit()) return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child) return -1;
        if (child->object() == box()->view()) return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit()) return 1;
        return -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name != showMenuAction() && name != pressAction()) return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

// The help's lines pass by a few at a time; a reader is given the whole text to read as text.
class CreditsAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CreditsAccessible(ScrollingCredits *credits) : QAccessibleWidget(credits, QAccessible::StaticText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return all();
        return QAccessibleWidget::text(t);
    }

    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString text = all();
        const int from = std::clamp(startOffset, 0, int(text.size()));
        const int to = endOffset < 0 ? int(text.size()) : std::clamp(endOffset, from, int(text.size()));
        return text.sliced(from, to - from);
    }
    int characterCount() const override { return int(all().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QString all() const { return static_cast<ScrollingCredits *>(widget())->lines().join(QLatin1Char('\n')); }
};

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("QComboBox")) return new NamedComboAccessible(static_cast<QComboBox *>(object));
    if (className == QLatin1String("ScrollingCredits"))
        return new CreditsAccessible(static_cast<ScrollingCredits *>(object));
    if (className == QLatin1String("DayCalendar")) return dayCalendarAccessible(static_cast<DayCalendar *>(object));
    if (className == QLatin1String("GradLabel")) return new TitleLabelAccessible(static_cast<GradLabel *>(object));
    if (className == QLatin1String("FoldForm")) return new FoldFormAccessible(static_cast<FoldForm *>(object));
    if (className == QLatin1String("CaptionBar")) return new CaptionBarAccessible(static_cast<CaptionBar *>(object));
    return nullptr;
}

} // namespace

void installWidgetAccessibility()
{
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(installed);
}
