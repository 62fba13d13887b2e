#pragma once

#include "data/zdataglobal.h"

#include <QStyledItemDelegate>

/// Shows and edits a boolean as a check box labelled "Yes" or "No". The cell gets no background and no highlight.
class ZDATA_EXPORT ZCheckBoxItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZCheckBoxItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private slots:
    void onCheckBoxToggle(bool checked);
};
