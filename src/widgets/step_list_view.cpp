/*
 * Lets QListView handle the key first, then reports the row if it changed.
 */
#include "widgets/step_list_view.h"

void StepListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex().isValid() && currentIndex() != before) emit stepped(currentIndex().row());
}
