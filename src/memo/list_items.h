#pragma once
// The items of a drop-down list as the store and the top bar change them. None of these changes
// touches the list's field or announces a pick: the field keeps its text, caret and selection.

#include <QStringList>

class QComboBox;

QStringList items(const QComboBox *list);
// Leaves no item selected. Raises "Unable to insert a line" when the list takes no more items.
void replaceItems(QComboBox *list, const QStringList &items);
// Adds a last item, the selection staying where it was. Raises "Unable to insert a line" when full.
void appendItem(QComboBox *list, const QString &item);
// Removes the selected item, if any; afterwards no item is selected.
void removeSelectedItem(QComboBox *list);
