#pragma once
// What screen readers learn of the widgets that paint themselves: the caption bar is a title bar
// named by its caption, the title label a label (a notification while it holds an alert) that can be
// pressed, the day calendar a table of days.

// Idempotent; each of those widgets calls it when it is built.
void installWidgetAccessibility();
