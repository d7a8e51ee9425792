#pragma once
// Tab reaches a group of radio buttons once, at its checked button, and the arrow keys move within
// the group, as a keyboard user knows from other programs. Qt makes the focused button the group's
// only stop, but only after one of them has had the focus; before that each button is a stop.

class QWidget;

// The group is the radio buttons that are direct children of parent. While none is checked, each
// stays a stop.
void keepTabStopOnChecked(QWidget *parent);
