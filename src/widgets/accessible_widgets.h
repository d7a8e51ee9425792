#pragma once
// What screen readers learn of the widgets that paint themselves: the folding window and its caption
// bar are named by the caption (the bar folds the window as an action), the title label a label (a notification while
// it holds an alert) that can be pressed, the day calendar a table of days.

// Idempotent; each of those widgets calls it when it is built.
void installWidgetAccessibility();
