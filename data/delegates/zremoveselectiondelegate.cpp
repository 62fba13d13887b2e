/*
 * Paints cells without their selection highlight and can mark a selected cell with a frame
 * instead.
 */
#include "data/delegates/zremoveselectiondelegate.h"

#include <QPainter>

ZRemoveSelectionDelegate::ZRemoveSelectionDelegate(bool frame, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_frame(frame)
{
}

void ZRemoveSelectionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QStyleOptionViewItem unselected = option;
    unselected.state.setFlag(QStyle::State_Selected, false);
    QStyledItemDelegate::paint(painter, unselected, index);

    if (m_frame && option.state.testFlag(QStyle::State_Selected)) {
        // An outline reaches one pixel beyond its width and height. In a cell of 10 by 10 pixels
        // the two cover pixels 0 to 9 and 1 to 8.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
}

#include "moc_zremoveselectiondelegate.cpp"
