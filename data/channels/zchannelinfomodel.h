#pragma once

#include "data/zdataglobal.h"

#include <QAbstractItemModel>

#include <memory>

class ZChannelInfo;

/// Shows and edits a channel plan, in the columns of ZChannelInfo::Columns. The root has no row.
///
/// Frequencies are read and written as texts with a unit. The model does not watch its tree: after changing it from
/// outside, call setModelRoot() with null and then with the tree.
class ZDATA_EXPORT ZChannelInfoModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    /// @p root stays the caller's and has to live as long as it is shown; edits through the model do change it.
    /// Without one, the model makes an empty root of its own.
    explicit ZChannelInfoModel(QObject *parent = nullptr, const ZChannelInfo *root = nullptr);
    ~ZChannelInfoModel() override;

    /// Shows @p root, which may be null, and returns the previous root. If the model made that one, the caller now
    /// owns it. For the present root nothing happens and the result is null.
    ZChannelInfo *setModelRoot(ZChannelInfo *root);

    /// The node of @p index; the root for an invalid index.
    ZChannelInfo *getItem(const QModelIndex &index) const;

    /// Appends a node with the range of its parent. The result is invalid without a root, or if @p parent is not in the
    /// first column.
    QModelIndex addItem(const QModelIndex &parent, const QString &label);

    /// Deletes the node of @p index; one that has children only if @p withChildren is set.
    bool removeItem(const QModelIndex &index, bool withChildren);

    using QObject::parent;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::unique_ptr<ZChannelInfo> m_ownRoot;
    ZChannelInfo *m_root;
};
