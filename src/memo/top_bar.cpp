/*
 * Builds the entry field, its Add button and the two drop-down lists, and moves text between them
 * and the memos. Add takes the entry's text into the phrase list; a pick in either list goes
 * through one shared routine into the memo on show. Clicks in the entry and keys in the phrase
 * list arrive by the event filter, the other actions by guarded connections. Changes to either
 * list's model go out as one signal that names the store file concerned.
 */
#include "memo/top_bar.h"

#include "base/colours.h"
#include "base/guard.h"
#include "context/app_context.h"
#include "memo/code_page_input.h"
#include "memo/list_items.h"
#include "memo/memo_edit.h"
#include "memo/pick_list.h"
#include "store/code_page.h"
#include "store/store_ledger.h"
#include "widgets/fonts.h"
#include "widgets/speed_button.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <limits>

namespace {

// This is real text in the field, not a Qt placeholder, so the code must compare with it: a click
// clears it and Add refuses it.
const QString kPlaceholder = QStringLiteral("Enter Regularly Used Text");

const QColor kNavy(0, 0, 128);

// Navy fields with white heavy text, the opened lists included (they are windows of their own and
// inherit nothing).
void paintNavy(QWidget *field)
{
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, kNavy);
    colours.setColor(QPalette::Text, Qt::white);
    field->setPalette(colours);
    field->setFont(layoutFont(QStringLiteral("Arial Black"), 16, Bold));
}

PickList *makeList(const QString &name, const QString &fieldText, const QStringList &hint, QWidget *parent)
{
    auto *list = new PickList(name, fieldText, hintText(hint), parent);
    paintNavy(list);
    paintNavy(list->view());
    return list;
}

// Phrases are kept when they sort after a single space by the code page's unsigned byte order:
// refused are the empty text, one space, and a text whose first character is a control code.
bool sortsAfterSpace(const QString &text)
{
    // The first differing byte decides, then the length: "a" (0x61) passes over the space (0x20),
    // a tab (0x09) fails, and two spaces pass because they are longer than one.
    return encodeCodePage(text) > " ";
}

} // namespace

QStringList layoutTimes()
{
    QStringList times;
    // Eighteen hours of four quarters make 72 entries, and Midnight is the 73rd. Zero padding to
    // two digits turns hour 6, minute 0 into "06.00".
    for (int hour = 6; hour < 24; ++hour)
        for (int minute = 0; minute < 60; minute += 15)
            times.append(
                QStringLiteral("%1.%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0')));
    times.append(QStringLiteral("Midnight"));
    return times;
}

TopBar::TopBar(AppContext &ctx, MemoEdit *persmemo, MemoEdit *busmemo, QWidget *parent)
    : Panel(QStringLiteral("topmount"), parent, Colours::Silver, Bevel::Raised, Bevel::Lowered, 2), ctx_(ctx),
      persmemo_(persmemo), busmemo_(busmemo)
{
    setGeometry(1, 1, 678, 41);

    additems = new QLineEdit(kPlaceholder, this);
    additems->setObjectName(QStringLiteral("additems"));
    additems->setAccessibleName(QStringLiteral("Text to add"));
    additems->setToolTip(hintText({QStringLiteral("Type in Text"), QStringLiteral("to Add")}));
    additems->setGeometry(8, 6, 241, 31);
    // A QLineEdit stops at 32767 characters unless told otherwise, which would cut a longer
    // phrase.
    additems->setMaxLength(std::numeric_limits<int>::max());
    paintNavy(additems);
    keepToCodePage(additems);
    additems->installEventFilter(this);

    adder = new SpeedButton(QStringLiteral("adder"), QStringLiteral("&Add"),
                            {QStringLiteral("Add to Dropdown "), QStringLiteral("Text List")}, this);
    adder->setGeometry(253, 6, 47, 30);
    adder->setFont(layoutFont(QStringLiteral("Times New Roman"), 19, Bold));

    phrasecbo = makeList(QStringLiteral("phrasecbo"), QStringLiteral("Text List"),
                         {QStringLiteral("Click on Item"), QStringLiteral("to Add to Memo")}, this);
    phrasecbo->setGeometry(301, 6, 233, 31);
    // The times list gets no such filter, so this class removes items on Delete from the phrase
    // list only.
    phrasecbo->installEventFilter(this);

    timescbo = makeList(QStringLiteral("timescbo"), QStringLiteral("Times"),
                        {QStringLiteral("Click a Time"), QStringLiteral("to add to Memo")}, this);
    timescbo->setGeometry(539, 6, 132, 31);
    replaceItems(timescbo, layoutTimes());

    Platform &platform = ctx.platform;
    connectGuarded(platform, adder, &SpeedButton::clicked, this, [this](bool) { adderClick(); });
    connectGuarded(platform, phrasecbo, &PickList::picked, this, [this] { phrasecboClick(); });
    connectGuarded(platform, timescbo, &PickList::picked, this, [this] { timescboClick(); });
    // Connected after the times were filled above; any earlier, that filling would already
    // announce a change while the bar is being built.
    announceChanges(phrasecbo, StoreFile::Phrase);
    announceChanges(timescbo, StoreFile::Times);
}

void TopBar::announceChanges(PickList *list, StoreFile file)
{
    const auto changed = [this, file] { emit listChanged(file); };
    // Watching the model catches changes by program as well as the user's. The connections belong
    // to the model the list has now, so giving the list another one later would silence them.
    const QAbstractItemModel *model = list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
}

PickList *TopBar::list(StoreFile file) const
{
    // Null for any other store file. The callers use the result unchecked, so they may be asked
    // for Phrase and Times only.
    return file == StoreFile::Phrase ? phrasecbo : file == StoreFile::Times ? timescbo : nullptr;
}

QStringList TopBar::listItems(StoreFile file) const
{
    return items(list(file));
}

void TopBar::setListItems(StoreFile file, const QStringList &items)
{
    replaceItems(list(file), items);
}

qsizetype TopBar::listCount(StoreFile file) const
{
    return list(file)->count();
}

void TopBar::additemsClick()
{
    // Only the exact starting text is cleared, so a click into a half-typed phrase leaves it
    // alone.
    if (additems->text() == kPlaceholder) additems->clear();
}

void TopBar::adderClick()
{
    ctx_.play(Sound::Click);
    const QString phrase = additems->text();
    if (sortsAfterSpace(phrase) && phrase != kPlaceholder) appendItem(phrasecbo, phrase);
    // The field is emptied for a refused phrase too, and the starting text does not come back.
    additems->clear();
}

void TopBar::phrasecboClick()
{
    insertSelected(phrasecbo);
}

void TopBar::timescboClick()
{
    // Typing goes on in the memo that took the time; an open list closes as the focus leaves it.
    if (MemoEdit *memo = insertSelected(timescbo)) {
        // Without a memo on show this is skipped, and the list keeps its state and the focus.
        timescbo->hidePopup();
        memo->setFocus(Qt::OtherFocusReason);
    }
}

void TopBar::phrasecboKeyDown(const QKeyEvent &key)
{
    // The filter runs before the list handles the key, so the item removed is the one selected
    // when Delete was pressed.
    if (key.key() == Qt::Key_Delete) removeSelectedItem(phrasecbo);
}

bool TopBar::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, as only a mouse event may be read as one. A filter is no
    // connection, so the handlers are put under guard by hand.
    if (watched == additems && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        guard(ctx_.platform, [this] { additemsClick(); });
    // The key goes on to the field either way.
    if (watched == phrasecbo && event->type() == QEvent::KeyPress)
        guard(ctx_.platform, [this, event] { phrasecboKeyDown(*static_cast<QKeyEvent *>(event)); });
    // Neither branch above swallows its event, so the entry still gets the click that places its
    // caret.
    return Panel::eventFilter(watched, event);
}

MemoEdit *TopBar::memoOnShow() const
{
    // The match is by exact caption, so rewording a page's caption would stop picks from reaching
    // its memo.
    const QString caption = ctx_.activePage.caption();
    if (caption == QLatin1String("Personal")) return persmemo_;
    if (caption == QLatin1String("Business")) return busmemo_;
    return nullptr;
}

MemoEdit *TopBar::insertSelected(const PickList *list)
{
    ctx_.play(Sound::Click);
    MemoEdit *memo = memoOnShow();
    // The selected item is read, not the field, whose text the user can type over. The selection
    // has already changed when picked() arrives.
    if (memo) memo->appendLine(list->itemText(list->currentIndex()));
    return memo;
}
