#pragma once

#include "data/zdataglobal.h"

#include <QStyledItemDelegate>

/// Paints a selected cell like any other, for lists in which the colours of the cells carry meaning.
class ZDATA_EXPORT ZRemoveSelectionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    /// With \a frame, a selected cell gets a frame of two pixels along its inside.
    explicit ZRemoveSelectionDelegate(bool frame, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_frame;
};
