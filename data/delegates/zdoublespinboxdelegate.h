#pragma once

#include "data/zdataglobal.h"

#include <QItemDelegate>

/// Edits a number of megahertz, from 0 to 20000, with a spin box of three decimals.
class ZDATA_EXPORT ZDoubleSpinBoxDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit ZDoubleSpinBoxDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
