#include "widgets/accessible_widgets.h"

#include "widgets/caption_bar.h"
#include "widgets/day_calendar.h"
#include "widgets/day_calendar_accessible.h"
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

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("DayCalendar")) return dayCalendarAccessible(static_cast<DayCalendar *>(object));
    if (className == QLatin1String("GradLabel")) return new TitleLabelAccessible(static_cast<GradLabel *>(object));
    if (className == QLatin1String("CaptionBar"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::TitleBar);
    return nullptr;
}

} // namespace

void installWidgetAccessibility()
{
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(installed);
}
