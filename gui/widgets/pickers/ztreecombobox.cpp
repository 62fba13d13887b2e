/*
 * Lets a combo box choose entries at any depth of a tree. Mouse presses in the popup pass through
 * eventFilter(), which tells a press on an entry from one beside it and notes the latter in
 * m_keepPopupOpen. hidePopup() uses up that note, so the popup outlives a press on an expander.
 */
#include "gui/widgets/pickers/ztreecombobox.h"

#include <QMouseEvent>
#include <QTreeView>

ZTreeComboBox::ZTreeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setView(new QTreeView);
    view()->viewport()->installEventFilter(this);
}

QModelIndex ZTreeComboBox::findModelItem(const QString &text, int column, const QModelIndex &parent) const
{
    for (int row = 0; row < model()->rowCount(parent); ++row) {
        const QModelIndex index = model()->index(row, column, parent);
        if (index.data() == text)
            return index;
        // Children hang on the first column, whichever one is searched.
        const QModelIndex below = findModelItem(text, column, model()->index(row, 0, parent));
        if (below.isValid())
            return below;
    }
    return {};
}

void ZTreeComboBox::setCurrentIndex(const QModelIndex &index)
{
    // The base class counts rows below the root index, so the root moves to the entry's parent for
    // this call and then back to the top.
    setRootModelIndex(index.parent());
    QComboBox::setCurrentIndex(index.row());
    setRootModelIndex(QModelIndex());
}

bool ZTreeComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto *tree = qobject_cast<QTreeView *>(view());
    if (!tree || watched != tree->viewport())
        return false;

    const QPoint position = static_cast<QMouseEvent *>(event)->pos();
    const QModelIndex index = tree->indexAt(position);
    // An entry's rectangle starts to the right of its expander, and that of an invalid index
    // contains no point.
    if (tree->visualRect(index).contains(position))
        return false;

    m_keepPopupOpen = true;
    if (!index.isValid() || tree->isExpanded(index))
        return false;
    // The press ends here, or the view would toggle the branch shut again.
    tree->expand(index);
    return true;
}

void ZTreeComboBox::hidePopup()
{
    // Reading the flag also clears it, so it holds off one call only.
    if (!std::exchange(m_keepPopupOpen, false))
        QComboBox::hidePopup();
}

#include "moc_ztreecombobox.cpp"
