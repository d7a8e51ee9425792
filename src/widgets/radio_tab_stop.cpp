/*
 * Moves the tab stop by rewriting the focus policies of the whole group whenever a button is
 * toggled, unless none is checked.
 */
#include "widgets/radio_tab_stop.h"

#include <QRadioButton>

#include <algorithm>

void keepTabStopOnChecked(QWidget *parent)
{
    // The list is taken once: buttons added to parent later are not followed.
    const QList<QRadioButton *> group = parent->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    const auto follow = [group] {
        if (std::none_of(group.begin(), group.end(), [](const QRadioButton *b) { return b->isChecked(); })) return;
        for (QRadioButton *button : group) {
            const int policy = button->focusPolicy();
            // Only the tab bit changes: StrongFocus, 11, becomes 10, so a click still focuses an
            // unchecked button.
            button->setFocusPolicy(
                Qt::FocusPolicy(button->isChecked() ? policy | Qt::TabFocus : policy & ~int(Qt::TabFocus)));
        }
    };
    for (QRadioButton *button : group)
        QObject::connect(button, &QAbstractButton::toggled, parent, follow);
    follow();
}
