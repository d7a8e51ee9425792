/*
 * Draws a month calendar and turns clicks and keys into moves of one date. No rectangle is stored:
 * painting, hit testing and the rectangles handed out all derive from the same geometry methods,
 * so what is drawn and what is clicked agree after a resize or a font change. The date lives in
 * the model, while the last written day, month and year are kept beside it and do not follow the
 * user's moves. Each change sets the model first and then goes through changedFrom(), which
 * repaints and tells the screen reader; signals come after that.
 */
#include "widgets/day_calendar.h"

#include "base/colours.h"
#include "widgets/accessible_widgets.h"
#include "widgets/day_calendar_accessible.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <vector>

namespace {

const QColor textColour(Qt::black);
const QColor weekendColour(0, 0, 255);
const QColor selectColour(Qt::black);
// Alpha 90 of 255 covers about a third, so the picture underneath stays visible.
const QColor neighbourShade(0, 0, 64, 90);
constexpr int arrowMargin = 6; // between the band's ends and the outer arrows
constexpr int clickSlack = 3;  // a release this close to the press still selects the day

// The raised 3D frame of the day-name bar and the day cells: a soft edge, white along the top and left,
// grey along the bottom and right. Stroking its smoothed lines anew for each of the 43 frames cost more
// than the rest of the calendar's paint, so each size of frame is drawn once into a transparent picture,
// which is then laid over the cell; the picture reaches one pixel beyond the frame, where the smoothing
// spills.
void drawRaised(QPainter &painter, const QRect &rect)
{
    struct Frame {
        QSize size;
        qreal ratio;
        QImage picture;
    };
    // Shared by all calendars. The pixel ratio is part of the key because a picture made for one
    // screen would look coarse or be rescaled on another.
    static std::vector<Frame> frames;
    const qreal ratio = painter.device()->devicePixelRatio();
    auto frame = std::find_if(frames.begin(), frames.end(),
                              [&](const Frame &made) { return made.size == rect.size() && made.ratio == ratio; });
    if (frame == frames.end()) {
        // One extra pixel on each side takes the spill. At ratio 2 a frame of 58 x 40 gets a
        // picture of 120 x 84 pixels.
        QImage picture((rect.size() + QSize(2, 2)) * ratio, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that the drawing below counts in logical pixels as the
        // caller does.
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter drawing(&picture);
        drawing.setRenderHint(QPainter::Antialiasing);
        QPalette edges;
        edges.setColor(QPalette::Light, Qt::white);
        edges.setColor(QPalette::Dark, QColor(128, 128, 128));
        qDrawShadePanel(&drawing, QRect(QPoint(1, 1), rect.size()), edges, false, 1);
        // The painter must let go of the picture before it is moved into the list.
        drawing.end();
        // insert() may reallocate and invalidate the old iterator, so the one it returns is used
        // from here on.
        frame = frames.insert(frames.end(), {rect.size(), ratio, std::move(picture)});
    }
    // Shifted back by the margin, so that the frame itself lands exactly on rect.
    painter.drawImage(rect.topLeft() - QPoint(1, 1), frame->picture);
}

// direction is 1 for a triangle pointing right and -1 for left. Tip (10, 10), size 4 and direction
// 1 give a back edge from (6, 6) to (6, 14).
QPolygonF triangle(const QPointF &tip, qreal size, int direction)
{
    const QPointF back(tip.x() - direction * size, tip.y());
    return QPolygonF{tip, back + QPointF(0, -size), back + QPointF(0, size)};
}

} // namespace

// Both menus are children of the calendar and are deleted with it. The month list is filled once
// here, the year list anew at each opening. Each entry carries its number as data, so the handlers
// never have to read it back from the text.
DayCalendar::DayCalendar(const QDate &today, QWidget *parent)
    : QWidget(parent), model_(today), today_(today), writtenDay_(quint16(today.day())),
      writtenMonth_(quint16(today.month())), writtenYear_(quint16(today.year())), monthList_(new QMenu(this)),
      yearList_(new QMenu(this))
{
    installWidgetAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    monthList_->setObjectName(QStringLiteral("monthList"));
    yearList_->setObjectName(QStringLiteral("yearList"));
    for (int month = 1; month <= 12; ++month)
        monthList_->addAction(DayCalendarModel::monthName(month))->setData(month);
    connect(monthList_, &QMenu::triggered, this, [this](QAction *entry) { chooseMonth(entry->data().toInt()); });
    connect(yearList_, &QMenu::triggered, this, [this](QAction *entry) { chooseYear(entry->data().toInt()); });
}

// The day goes in twice: as part of the date to test, and as the value to remember if that date is
// valid.
void DayCalendar::setDay(quint16 day)
{
    write(writtenYear_, writtenMonth_, day, writtenDay_, day);
}

void DayCalendar::setMonth(quint16 month)
{
    write(writtenYear_, month, writtenDay_, writtenMonth_, month);
}

void DayCalendar::setYear(quint16 year)
{
    write(year, writtenMonth_, writtenDay_, writtenYear_, year);
}

// Tests the new part together with the two remembered ones, and remembers it only if they form a
// date. With 31 January written, month 2 gives 31 February: the handler runs and month 1 stays
// remembered, so the order in which parts are written matters. The remembered parts also ignore
// the user's moves: after writing 10 May and a click into June, setDay(12) gives 12 May.
void DayCalendar::write(int year, int month, int day, quint16 &writtenPart, quint16 value)
{
    if (!DayCalendarModel::isValid(year, month, day)) {
        if (invalidDate_) invalidDate_();
        return;
    }
    writtenPart = value;
    const QDate before = model_.date();
    // Set directly and not through moveTo(), which would raise the month and year signals.
    model_.setDate(QDate(year, month, day));
    changedFrom(before);
}

// A null picture brings back the plain silver ground.
void DayCalendar::setBackground(const QImage &picture)
{
    background_ = picture;
    update();
}

void DayCalendar::setDayFont(const QFont &font)
{
    dayFont_ = font;
    update();
}

// Geometry -----------------------------------------------------------------------------------------

QRect DayCalendar::inner() const
{
    // Leaves the outermost pixel free for the border that paintEvent() draws last.
    return rect().adjusted(1, 1, -1, -1);
}

QRect DayCalendar::titleRect() const
{
    const QRect area = inner();
    // At the size hint of 420 x 320 the inner height is 318, a tenth of it 31; a font 17 high asks
    // for 33 and wins.
    const int height = qMax(fontMetrics().height() + 16, area.height() / 10);
    return {area.left(), area.top(), area.width(), height};
}

// Each arrow gets a square as high as the title, two at each end. With a title 418 wide from x = 1
// and 33 high, the squares start at 7, 40, 347 and 380. The +1 is there because QRect::right() is
// the last pixel inside, not the one after it.
QRect DayCalendar::arrowRect(Part arrow) const
{
    const QRect title = titleRect();
    const int side = title.height();
    const int left = title.left() + arrowMargin;
    const int right = title.right() + 1 - arrowMargin - side;
    switch (arrow) {
    case Part::PreviousYear:
        return {left, title.top(), side, side};
    case Part::PreviousMonth:
        return {left + side, title.top(), side, side};
    case Part::NextMonth:
        return {right - side, title.top(), side, side};
    case Part::NextYear:
        return {right, title.top(), side, side};
    default:
        return {};
    }
}

// Centres month, space and year as one text but returns only the month's share, so each word can
// be clicked by itself. The rectangle changes with the month and year on show, as their texts
// differ in width.
QRect DayCalendar::monthNameRect() const
{
    const QFontMetrics metrics = fontMetrics();
    const QString monthText = DayCalendarModel::monthName(month());
    const int width = metrics.horizontalAdvance(monthText + QLatin1Char(' ') + QString::number(year()));
    const QRect title = titleRect();
    const int textHeight = metrics.height() + 6;
    return {title.center().x() - width / 2, title.center().y() - textHeight / 2, metrics.horizontalAdvance(monthText),
            textHeight};
}

// Starts where the month's rectangle and one space end, so it depends on monthNameRect() having
// centred the whole text.
QRect DayCalendar::yearNameRect() const
{
    const QRect monthRect = monthNameRect();
    const int left = monthRect.right() + 1 + fontMetrics().horizontalAdvance(QLatin1Char(' '));
    return {left, monthRect.top(), fontMetrics().horizontalAdvance(QString::number(year())), monthRect.height()};
}

// Measured with the bar's own font, which may be larger than the widget's.
QRect DayCalendar::dayBarRect() const
{
    const QRect title = titleRect();
    const int height = qMax(QFontMetrics(dayFont_).height() + 10, inner().height() / 13);
    return {title.left(), title.bottom() + 1, title.width(), height};
}

// Works out both edges of a cell from the whole grid instead of adding up a rounded cell size.
// Neighbours thus share an edge without gaps and the leftover pixels are spread out: 418 pixels
// from x = 1 put the first edges at 1, 60 and 120, so the columns are 59 and 60 wide, and the last
// one ends exactly at the grid's end.
QRect DayCalendar::cellRect(int row, int column) const
{
    const QRect bar = dayBarRect();
    const QRect grid(bar.left(), bar.bottom() + 1, bar.width(), inner().bottom() - bar.bottom());
    const auto edge = [](int start, int length, int index, int parts) { return start + index * length / parts; };
    const int left = edge(grid.left(), grid.width(), column, DayCalendarModel::Columns);
    const int right = edge(grid.left(), grid.width(), column + 1, DayCalendarModel::Columns);
    const int top = edge(grid.top(), grid.height(), row, DayCalendarModel::Rows);
    const int bottom = edge(grid.top(), grid.height(), row + 1, DayCalendarModel::Rows);
    return {left, top, right - left, bottom - top};
}

QRect DayCalendar::partRect(Part part) const
{
    switch (part) {
    case Part::MonthName:
        return monthNameRect();
    case Part::YearName:
        return yearNameRect();
    case Part::Title:
        return titleRect();
    case Part::DayBar:
        return dayBarRect();
    case Part::Nothing:
        return {};
    default:
        // What remains are the four arrows.
        return arrowRect(part);
    }
}

QRect DayCalendar::dayRect(const QDate &date) const
{
    // Cells are numbered row by row: cell 16 is row 2, column 2, both counted from 0. A negative
    // number means that the date is not on show.
    const int cell = model_.cellOf(date);
    return cell < 0 ? QRect() : cellRect(cell / DayCalendarModel::Columns, cell % DayCalendarModel::Columns);
}

// The first match wins, so in a narrow widget an arrow takes precedence over a name it overlaps. A
// cell without a date comes back as Nothing with a null date, just like a spot outside all parts,
// and the press then does nothing.
DayCalendar::Hit DayCalendar::hitAt(const QPoint &pos) const
{
    for (Part arrow : {Part::PreviousYear, Part::PreviousMonth, Part::NextMonth, Part::NextYear})
        if (arrowRect(arrow).contains(pos)) return {arrow, {}};
    if (monthNameRect().contains(pos)) return {Part::MonthName, {}};
    if (yearNameRect().contains(pos)) return {Part::YearName, {}};
    for (int row = 0; row < DayCalendarModel::Rows; ++row)
        for (int column = 0; column < DayCalendarModel::Columns; ++column)
            if (cellRect(row, column).contains(pos)) {
                const QDate date = model_.dateAt(row, column);
                return {Part::Nothing, date};
            }
    return {};
}

// Painting -----------------------------------------------------------------------------------------

void DayCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (background_.isNull())
        painter.fillRect(rect(), Colours::Silver);
    else
        painter.drawImage(rect(), background_);
    paintTitle(painter);
    paintDayBar(painter);
    for (int row = 0; row < DayCalendarModel::Rows; ++row)
        for (int column = 0; column < DayCalendarModel::Columns; ++column)
            paintCell(painter, row, column);
    // Smoothing would spread the one-pixel border over two rows of pixels, so it is turned off.
    // The border comes last to lie over everything else.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(textColour);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DayCalendar::paintTitle(QPainter &painter) const
{
    painter.setFont(font());
    painter.setPen(textColour);
    painter.drawText(monthNameRect(), Qt::AlignCenter, DayCalendarModel::monthName(month()));
    painter.drawText(yearNameRect(), Qt::AlignCenter, QString::number(year()));
    for (Part arrow : {Part::PreviousYear, Part::PreviousMonth, Part::NextMonth, Part::NextYear})
        paintArrow(painter, arrow);
}

// A single arrow is centred by putting its tip half a size past the middle. A double one has its
// first tip in the middle and the second one size further, so the second triangle's back touches
// the first one's tip.
void DayCalendar::paintArrow(QPainter &painter, Part arrow) const
{
    const QRectF box = arrowRect(arrow);
    const int direction = arrow == Part::PreviousYear || arrow == Part::PreviousMonth ? -1 : 1;
    const bool twice = arrow == Part::PreviousYear || arrow == Part::NextYear;
    const qreal size = box.height() / 5;
    const QPointF centre = box.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(textColour);
    if (!twice) {
        painter.drawPolygon(triangle(centre + QPointF(direction * size / 2, 0), size, direction));
        return;
    }
    painter.drawPolygon(triangle(centre, size, direction));
    painter.drawPolygon(triangle(centre + QPointF(direction * size, 0), size, direction));
}

void DayCalendar::paintDayBar(QPainter &painter) const
{
    const QRect bar = dayBarRect();
    painter.fillRect(bar, Colours::Silver);
    drawRaised(painter, bar);
    painter.setFont(dayFont_);
    painter.setPen(textColour);
    for (int column = 0; column < DayCalendarModel::Columns; ++column) {
        // Takes only the left edge and width from the first row of cells, so the names stand
        // exactly over their columns.
        const QRect cell = cellRect(0, column);
        painter.drawText(QRect(cell.left(), bar.top(), cell.width(), bar.height()), Qt::AlignCenter,
                         DayCalendarModel::dayName(column));
    }
}

void DayCalendar::paintCell(QPainter &painter, int row, int column) const
{
    const QDate date = model_.dateAt(row, column);
    // A cell without a date shows just the background.
    if (date.isNull()) return;
    // One pixel less on each side leaves a narrow gap between neighbouring frames.
    const QRect frame = cellRect(row, column).adjusted(1, 1, -1, -1);
    const bool selected = date == model_.date();
    const bool neighbouring = !model_.isShownMonth(date);
    if (selected) painter.fillRect(frame, selectColour);
    // The neighbouring months' days recede under a thin shade, which also keeps their aqua numbers
    // readable over a light picture.
    if (neighbouring) painter.fillRect(frame, neighbourShade);
    // Drawn after the fills, which would otherwise cover its edges.
    drawRaised(painter, frame);
    QColor number = DayCalendarModel::isWeekend(column) ? weekendColour : textColour;
    if (selected || neighbouring) number = Colours::Aqua;
    painter.setFont(font());
    painter.setPen(number);
    painter.drawText(frame, Qt::AlignCenter, QString::number(date.day()));
}

// The user's moves ---------------------------------------------------------------------------------

void DayCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    const Hit hit = hitAt(pos);
    if (hit.date.isValid()) {
        // The spot is kept rather than the day, because moveTo() may bring up another month and
        // put a different day under the pointer before the release.
        dayPressedAt_ = pos;
        moveTo(hit.date);
    } else {
        act(hit.part);
    }
}

// Completes a click only if the press was on a day. A shift of (3, -2) still counts, one of (4, 0)
// does not; the day stays chosen then, but daySelected() is not raised.
void DayCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !dayPressedAt_) return QWidget::mouseReleaseEvent(event);
    const QPoint moved = event->position().toPoint() - *dayPressedAt_;
    dayPressedAt_.reset();
    if (qAbs(moved.x()) <= clickSlack && qAbs(moved.y()) <= clickSlack) emit daySelected();
}

// Keys move the date without raising daySelected(). Up and Down step by the number of columns,
// which is one week. Other keys go on to the base class.
void DayCalendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        return moveTo(model_.movedByDays(-1));
    case Qt::Key_Right:
        return moveTo(model_.movedByDays(1));
    case Qt::Key_Up:
        return moveTo(model_.movedByDays(-DayCalendarModel::Columns));
    case Qt::Key_Down:
        return moveTo(model_.movedByDays(DayCalendarModel::Columns));
    case Qt::Key_PageUp:
        return moveTo(model_.movedByMonths(-1));
    case Qt::Key_PageDown:
        return moveTo(model_.movedByMonths(1));
    default:
        QWidget::keyPressEvent(event);
    }
}

// Shared by the mouse and, through press(), by the screen reader. Parts without an action, such as
// the day bar, fall through to the default.
void DayCalendar::act(Part part)
{
    switch (part) {
    case Part::PreviousYear:
        return moveTo(model_.movedByYears(-1));
    case Part::PreviousMonth:
        return moveTo(model_.movedByMonths(-1));
    case Part::NextMonth:
        return moveTo(model_.movedByMonths(1));
    case Part::NextYear:
        return moveTo(model_.movedByYears(1));
    case Part::MonthName:
        return popUp(monthList_, month(), monthNameRect());
    case Part::YearName:
        return openYearList();
    default:
        return;
    }
}

void DayCalendar::moveTo(const QDate &date)
{
    // A null date stands for a move that leads nowhere: no repaint and no signal.
    if (date.isNull()) return;
    const QDate before = model_.date();
    model_.setDate(date);
    changedFrom(before);
    // The model already holds the new date here, so a listener that asks for month() or year()
    // gets the new value. A step from 31 December to 1 January raises both signals, the month's
    // first.
    if (date.month() != before.month()) emit monthChanged();
    if (date.year() != before.year()) emit yearChanged();
}

// Must run after the model has changed, since the announcement compares the old date with the one
// now in the model.
void DayCalendar::changedFrom(const QDate &before)
{
    update();
    announceDayCalendarMove(this, before);
}

// A press and a release on the same spot.
void DayCalendar::clickDay(const QDate &date)
{
    // Tested here because moveTo() skips only null dates, and daySelected() would go out
    // regardless.
    if (!DayCalendarModel::inRange(date)) return;
    moveTo(date);
    emit daySelected();
}

void DayCalendar::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    announceDayCalendarFocus(this);
}

void DayCalendar::openYearList()
{
    // Built afresh each time because the choices come from the model; clear() also deletes the old
    // entries, which the menu owns.
    yearList_->clear();
    for (int year : model_.yearChoices())
        yearList_->addAction(QString::number(year))->setData(year);
    popUp(yearList_, year(), yearNameRect());
}

// The entry on show stands out in bold; the list opens under its part of the title.
void DayCalendar::popUp(QMenu *list, int onShow, const QRect &under)
{
    QFont onShowFont = font();
    onShowFont.setBold(true);
    // Sets the font of every entry, not just the bold one: the month list is reused, and the month
    // last shown must lose its bold type.
    for (QAction *entry : list->actions())
        entry->setFont(entry->data().toInt() == onShow ? onShowFont : font());
    list->setFont(font()); // a pop-up is a window of its own and inherits no font
    // popup() returns at once; the choice arrives later through the menu's triggered() signal.
    list->popup(mapToGlobal(under.bottomLeft()));
}

// The lists report their choice even when it is the value on show.
void DayCalendar::chooseMonth(int month)
{
    const QDate before = model_.date();
    model_.setDate(model_.inMonth(month));
    changedFrom(before);
    emit monthChanged();
}

// Does not use moveTo(), which stays silent when the year is the same. Only yearChanged() is
// raised here.
void DayCalendar::chooseYear(int year)
{
    const QDate before = model_.date();
    model_.setDate(model_.inYear(year));
    changedFrom(before);
    emit yearChanged();
}
