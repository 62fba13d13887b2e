#pragma once

#include "core/processing/triggers/ztriggeraction.h"
#include "data/zdataglobal.h"

#include <QAbstractListModel>

/// Shows and edits a list of trigger actions. An edit reaches every copy of the action, also outside the list.
class ZDATA_EXPORT ZTriggerActionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Column : int {
        TypeColumn, ///< One of ZTriggerAction::actionNames(). Writing another text leaves the type as it is.
        TextColumn, ///< ZTriggerAction::data().
        ColumnCount
    };

    explicit ZTriggerActionListModel(QObject *parent = nullptr);

    /// Shows \a actions, which may be null. The list stays the caller's and has to live as long as it is shown. After
    /// changing it from outside, hand it in again.
    void setTriggerActions(QList<ZTriggerAction> *actions);
    QList<ZTriggerAction> *triggerActions() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    /// Adds default actions, always at the end: \a row is not used.
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<ZTriggerAction> *m_actions = nullptr;
};
