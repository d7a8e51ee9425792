#pragma once
// What screen readers learn of the widgets that paint themselves: the folding window and its caption
// bar are named by the caption (the bar folds the window as an action), the title label a label (a notification while
// it holds an alert) that can be pressed, the day calendar a table of days, the scrolling help a text to
// read. A named list box keeps its name whatever it shows, and a line edit's text reads to its last
// character; a line edit that takes the focus for the widget around it goes by that widget's name.

// Idempotent; each of those widgets, each named list box and the adjustor calls it when it is built (the
// window does before its line edits are made).
void installWidgetAccessibility();
