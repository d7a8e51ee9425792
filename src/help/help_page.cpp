/*
 * Builds the scrolling help text of a page in one call. One function puts the lines together,
 * asking for the program's title and version at that moment, and createScroll() hands them to a
 * new scroller with its font, colours and pace. Nothing is kept here between calls, so a second
 * call would make a second scroller.
 */
#include "help/help_page.h"

#include "base/app_title.h"
#include "widgets/fonts.h"
#include "widgets/scrolling_credits.h"

namespace {

// Blanks at the ends and doubled inside are part of the text as it is drawn.
QStringList helpText()
{
    // Sentences run on from one entry to the next, as "Use " does into "the dropdown Month", so a
    // reworded entry has to be read with its neighbours. An empty QString() is an entry too and
    // parts the topics.
    return {
        applicationTitle() + QLatin1Char(' '),
        programVersion(),
        QStringLiteral("Dovetide Combined MemoPad and Calendar"),
        QString(),
        QStringLiteral("The Dovetide Calendar can be navigated in Three different ways.  Use "),
        QStringLiteral("the dropdown Month and year lists situated in "),
        QStringLiteral("the Middle/top of the Calendar."),
        QStringLiteral("Alternatively use the direction Pointers at the top left "),
        QStringLiteral("and top right side of the Calendar. "),
        QStringLiteral("To specify a particular Year  click on the Goto button."),
        QStringLiteral("Click on the Today button to return to the present day."),
        QString(),
        QStringLiteral("Click on Easter Button to Display Easter Date."),
        QString(),
        QStringLiteral("Clicking on any date in the Calendar will open"),
        QStringLiteral("the underlying Memo with the Date and Day you selected"),
        QStringLiteral("inserted in the Memo.  To view the Memo without inserting a Date/Day"),
        QStringLiteral("just click on the Viewer Button."),
        QString(),
        QStringLiteral("Right Click on a Memo to bring up an Edit Menu, Copy,Cut,Paste etc."),
        QStringLiteral("Click on Configure to change Memo Colours or"),
        QStringLiteral("set up a Reminder."),
        QString(),
        QStringLiteral("Conversions Page contains a few often used conversions."),
        QString(),
        QStringLiteral("The Jotter Page is for General Jottings."),
        QString(),
        QStringLiteral("DoubleClick the CaptionBar to Fold/Unfold Dovetide."),
        QString(),
        QStringLiteral("To prune the TextList just Highlight an item and hit Del key."),
        QString(),
        QStringLiteral("Enjoy and Use"),
        QStringLiteral("At Your Own Risk"),
    };
}

} // namespace

ScrollingCredits *createScroll(QWidget *page)
{
    // The rectangle begins 8 above the page's top edge; being 481 high, its last row is -8 + 481 -
    // 1 = 472.
    auto *scroll = new ScrollingCredits(QStringLiteral("Scroll"), QRect(0, -8, 673, 481), page);
    scroll->setAccessibleName(QStringLiteral("Help text"));
    scroll->setFont(layoutFont(QStringLiteral("Arial Black"), 16, Bold));
    scroll->setTextColour(Qt::black);
    scroll->setBackgroundColour(Qt::white);
    scroll->setBorder(true, Qt::white);
    scroll->setLines(helpText());
    scroll->setStepInterval(35);
    // Started last, when text, look and interval are in place.
    scroll->setMoving(true);
    return scroll;
}
