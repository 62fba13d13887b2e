#pragma once

#include "data/zdataglobal.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStyledItemDelegate>

/// Edits a text with a combo box that offers one column of another model.
class ZDATA_EXPORT ZComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    /// \a model stays the caller's. Without one the combo box is empty.
    ZComboBoxDelegate(QAbstractListModel *model, int modelColumn, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

signals:
    /// Another entry became current in an open editor. Nothing has been written yet.
    void currentItemChanged(const QString &text);

private slots:
    void onCurrentItemChanged(const QString &text);

private:
    int m_modelColumn;
    QPointer<QAbstractListModel> m_model;
};
