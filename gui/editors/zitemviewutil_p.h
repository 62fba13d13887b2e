#pragma once

#include <QAbstractItemView>

/// Ends the editing of a cell as Return does. A click on a tool button leaves the editor open, and its text unread.
inline void commitOpenEditor(QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    if (QWidget *editor = view->indexWidget(current)) {
        QAbstractItemDelegate *delegate = view->itemDelegate(current);
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor);
    }
}
