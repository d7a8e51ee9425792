#include "widgets/accessible_widgets.h"

#include "widgets/caption_bar.h"
#include "widgets/day_calendar.h"
#include "widgets/day_calendar_accessible.h"
#include "widgets/fold_form.h"
#include "widgets/grad_label.h"

#include <QAccessibleWidget>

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

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()) return nullptr;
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
