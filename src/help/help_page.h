#pragma once
// The Help page: the help text scrolling on the page, moving from the moment it is built until it is
// destroyed, whether the page is on show or not.

class QWidget;
class ScrollingCredits;

// Builds the scroller `Scroll` on the page; its owner keeps it the size of the memo view.
ScrollingCredits *createScroll(QWidget *page);
