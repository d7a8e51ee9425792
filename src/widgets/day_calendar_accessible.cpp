/*
 * Presents the calendar to screen readers as a table whose children are the title, four arrows and
 * the day cells, none of which is a widget. The table creates each part when it is first asked
 * for, keeps its id and deletes it at the end. A part knows only the calendar and its own index,
 * and looks up its date in the model at each question, so the same cell stands for another day
 * once the month changes. The two announce functions report moves and focus through these parts,
 * and do nothing while no assistive technology is active.
 */
#include "widgets/day_calendar_accessible.h"

#include "widgets/day_calendar.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace {

using Part = DayCalendar::Part;

// The children in order: the title, the arrows, the days row by row.
constexpr std::array<Part, 4> arrows{Part::PreviousYear, Part::PreviousMonth, Part::NextMonth, Part::NextYear};
// Index 0 is the title, 1 to 4 are the arrows, and the days start at 5.
constexpr int firstDay = 1 + int(arrows.size());
constexpr int dayCount = DayCalendarModel::Rows * DayCalendarModel::Columns;
constexpr int partCount = firstDay + dayCount;

QString arrowName(Part arrow)
{
    switch (arrow) {
    case Part::PreviousYear:
        return DayCalendar::tr("Previous year");
    case Part::PreviousMonth:
        return DayCalendar::tr("Previous month");
    case Part::NextMonth:
        return DayCalendar::tr("Next month");
    default:
        return DayCalendar::tr("Next year");
    }
}

// Turns the chosen date into a child index: cell 16 becomes child 21. The -1 for a date outside
// the grid can go straight to child(), which answers with null.
int selectedDayIndex(const DayCalendarModel &model)
{
    const int cell = model.cellOf(model.date());
    return cell < 0 ? -1 : firstDay + cell;
}

// The title, an arrow or a day: parts of the calendar without an object of their own.
class CalendarPart : public QAccessibleInterface,
                     public QAccessibleActionInterface,
                     public QAccessibleTableCellInterface {
public:
    // The index never changes during the part's life; what a day part stands for does.
    CalendarPart(DayCalendar *calendar, int index) : calendar_(calendar), index_(index) {}

    // A part may outlive the calendar it describes, so the methods that read the calendar test
    // this first.
    bool isValid() const override { return !calendar_.isNull(); }
    // With no object behind it, Qt cannot find or delete a part by way of a QObject; the table
    // does both by id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return isValid() ? table()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return table(); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid()) return {};
        const QLocale locale = calendar_->locale();
        if (t == QAccessible::Name) {
            if (isTitle()) return locale.toString(calendar_->model().date(), QStringLiteral("MMMM yyyy"));
            // The arrows start at child 1, so child 3 is arrows[2], the next month.
            if (isArrow()) return arrowName(arrows[std::size_t(index_ - 1)]);
            return date().isNull() ? QString() : locale.toString(date(), QLocale::LongFormat);
        }
        if (t == QAccessible::Description && isDay() && date() == calendar_->today()) return DayCalendar::tr("Today");
        return {};
    }

    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect local = isTitle()   ? calendar_->partRect(Part::Title)
                            : isArrow() ? calendar_->partRect(arrows[std::size_t(index_ - 1)])
                                        : calendar_->dayRect(date());
        // Screen readers work in screen coordinates, the calendar's geometry in its own.
        return {calendar_->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::Role role() const override
    {
        return isTitle() ? QAccessible::StaticText : isArrow() ? QAccessible::Button : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) return state;
        state.invisible = !calendar_->isVisible();
        if (!isDay()) return state;
        // A cell without a date stays in the table, so that rows and columns keep their places,
        // but is marked as unusable.
        state.disabled = date().isNull();
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        // The keyboard focus belongs to the calendar as a whole; the chosen day stands in for it.
        state.focused = state.selected && calendar_->hasFocus();
        return state;
    }

    // The casts matter: with several base classes each interface lies at its own address within
    // the object, and a plain this returned as void * would point to the wrong one. The title
    // offers no action, and only days are table cells.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && !isTitle()) return static_cast<QAccessibleActionInterface *>(this);
        if (type == QAccessible::TableCellInterface && isDay())
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    // Goes through the same code as the mouse, so the signals are the same too. The title accepts
    // the call but does nothing.
    void doAction(const QString &name) override
    {
        if (!isValid() || name != pressAction()) return;
        if (isArrow())
            calendar_->press(arrows[std::size_t(index_ - 1)]);
        else if (isDay())
            calendar_->clickDay(date());
    }

    // The order counts: date() reads the calendar, so it may be called only once isValid() has
    // passed.
    bool isSelected() const override { return isValid() && !date().isNull() && date() == calendar_->model().date(); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    // Child 21 is cell 16, thus column 2 and row 2. The result makes sense only for days, which is
    // why text(), rect() and state() sort out the title and arrows before they call date().
    int columnIndex() const override { return (index_ - firstDay) % DayCalendarModel::Columns; }
    int rowIndex() const override { return (index_ - firstDay) / DayCalendarModel::Columns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return QAccessible::queryAccessibleInterface(calendar_.data()); }

private:
    bool isTitle() const { return index_ == 0; }
    bool isArrow() const { return index_ > 0 && index_ < firstDay; }
    bool isDay() const { return index_ >= firstDay; }
    QDate date() const { return calendar_->model().dateAt(rowIndex(), columnIndex()); }

    // Becomes null by itself when the calendar is deleted, which is what isValid() tests.
    QPointer<DayCalendar> calendar_;
    int index_;
};

// The table itself, and the owner of its parts. It reads the selection from the calendar's model
// each time, so it keeps no copy that could go stale.
class DayCalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit DayCalendarAccessible(DayCalendar *calendar) : QAccessibleWidget(calendar, QAccessible::Table) {}
    ~DayCalendarAccessible() override
    {
        // The parts have no QObject whose end would remove them from Qt's cache, so they are
        // deleted here. An id of 0 marks a part nobody asked for.
        for (QAccessible::Id id : parts_)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return partCount; }
    // Makes the part at the first request and returns the same one afterwards, so a screen reader
    // can recognise it. Any index out of range, the -1 of selectedDayIndex() included, gives null.
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= partCount) return nullptr;
        QAccessible::Id &id = parts_[std::size_t(index)];
        if (!id) id = QAccessible::registerAccessibleInterface(new CalendarPart(calendar(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *part) const override
    {
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(part));
        // Slots not yet filled hold 0, which is no valid id and so matches no part.
        for (int i = 0; i < partCount; ++i)
            if (parts_[std::size_t(i)] == id) return i;
        return -1;
    }
    // The arrows lie on the title band: the later part is the one on top.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = partCount - 1; i >= 0; --i)
            if (child(i)->rect().contains(x, y)) return child(i);
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        // Null while the calendar lacks the focus, or when the chosen date is not in the grid.
        return calendar()->hasFocus() ? child(selectedDayIndex(calendar()->model())) : nullptr;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface *caption() const override { return child(0); }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Without this test a wrong column would land on a real but different child: row 0, column
        // 7 would be the first cell of row 1, and row 0, column -1 the next-year arrow.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
        return child(firstDay + row * DayCalendarModel::Columns + column);
    }
    // Either 0 or 1, since the calendar has a single chosen date.
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        const int index = selectedDayIndex(calendar()->model());
        return index < 0 ? QList<QAccessibleInterface *>() : QList<QAccessibleInterface *>{child(index)};
    }
    // The columns run from Sunday; QLocale counts Monday 1 .. Sunday 7.
    QString columnDescription(int column) const override
    {
        return calendar()->locale().dayName(column == 0 ? 7 : column);
    }
    QString rowDescription(int) const override { return {}; }
    // Whole rows and columns cannot be selected, so these queries and the requests further down
    // answer with none or false.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return DayCalendarModel::Columns; }
    int rowCount() const override { return DayCalendarModel::Rows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    // The cast holds because the constructor accepts nothing but a DayCalendar.
    DayCalendar *calendar() const { return static_cast<DayCalendar *>(widget()); }

    // Changeable in const methods because child() fills it on demand; starts with all ids 0.
    mutable std::array<QAccessible::Id, partCount> parts_{};
};

void send(QAccessibleInterface *part, QAccessible::Event type)
{
    // Lets callers pass on what child() returned without testing it for null themselves.
    if (!part) return;
    QAccessibleEvent event(part, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

QAccessibleInterface *dayCalendarAccessible(DayCalendar *calendar)
{
    // Makes a new table at each call. The functions below use queryAccessibleInterface() instead,
    // which returns the one Qt already keeps for the calendar.
    return new DayCalendarAccessible(calendar);
}

// Call it after the model has taken the new date. From 1 to 2 June only the selection is reported,
// plus the focus if the calendar has it; from 30 June to 1 July the new names go out first, so
// that the selected cell is read with its new date.
void announceDayCalendarMove(DayCalendar *calendar, const QDate &before)
{
    if (!QAccessible::isActive()) return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(calendar);
    const QDate now = calendar->model().date();
    // Choosing the day already chosen is not announced.
    if (!table || now == before) return;
    if (now.year() != before.year() || now.month() != before.month()) {
        // Every cell now stands for another day.
        send(table->child(0), QAccessible::NameChanged);
        for (int i = firstDay; i < partCount; ++i)
            send(table->child(i), QAccessible::NameChanged);
    }
    QAccessibleInterface *selected = table->child(selectedDayIndex(calendar->model()));
    send(selected, QAccessible::Selection);
    if (calendar->hasFocus()) send(selected, QAccessible::Focus);
}

void announceDayCalendarFocus(DayCalendar *calendar)
{
    // The calendar is also the context of the queued call below, so Qt drops the call if the
    // calendar is deleted in the meantime.
    if (!QAccessible::isActive()) return;
    // After the calendar's own focus event, which Qt sends once the focus has arrived.
    QMetaObject::invokeMethod(
        calendar,
        [calendar] {
            // The focus may have moved on before the queued call runs.
            if (!calendar->hasFocus()) return;
            if (QAccessibleInterface *table = QAccessible::queryAccessibleInterface(calendar))
                send(table->focusChild(), QAccessible::Focus);
        },
        Qt::QueuedConnection);
}
