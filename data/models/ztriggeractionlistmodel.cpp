/*
 * Puts a trigger action list that the caller owns into a flat table of two editable columns, type
 * and text. The model holds only a pointer, so edits, insertions and removals go straight into
 * that list. rowCount() reports no rows for a null list, and the other methods build their range
 * checks on it.
 */
#include "data/models/ztriggeractionlistmodel.h"

#include "data/models/zitemroles_p.h"

ZTriggerActionListModel::ZTriggerActionListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ZTriggerActionListModel::setTriggerActions(QList<ZTriggerAction> *actions)
{
    // The reset makes views drop their indexes and read all again, which is also needed when the
    // same pointer is handed in after the list changed.
    beginResetModel();
    m_actions = actions;
    endResetModel();
}

QList<ZTriggerAction> *ZTriggerActionListModel::triggerActions() const
{
    return m_actions;
}

int ZTriggerActionListModel::rowCount(const QModelIndex &parent) const
{
    return m_actions && !parent.isValid() ? m_actions->size() : 0;
}

int ZTriggerActionListModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant ZTriggerActionListModel::data(const QModelIndex &index, int role) const
{
    // With a null list there are no rows, so hasIndex() fails here and the pointer is not
    // dereferenced below.
    if (!isValueRole(role) || !hasIndex(index.row(), index.column()))
        return {};

    const ZTriggerAction &action = m_actions->at(index.row());
    if (index.column() == TextColumn)
        return action.data();
    // The type's number is its position in actionNames(); setData() goes the opposite way with
    // indexOf(). A number outside the list gives an empty name and so an invalid QVariant.
    const QString typeName = ZTriggerAction::actionNames().value(int(action.type()));
    return typeName.isEmpty() ? QVariant() : typeName;
}

bool ZTriggerActionListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !hasIndex(index.row(), index.column()))
        return false;

    ZTriggerAction &action = (*m_actions)[index.row()];
    if (index.column() == TextColumn) {
        action.setData(value.toString());
    } else {
        const int type = ZTriggerAction::actionNames().indexOf(value.toString());
        if (type >= 0)
            action.setType(TriggerActionType(type));
    }
    emit dataChanged(index, index);
    return true;
}

QVariant ZTriggerActionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !isValueRole(role))
        return {};

    switch (section) {
    case TypeColumn:
        return tr("Action Type");
    case TextColumn:
        return tr("Message Text, Command Line, Audio File or Screenshot target");
    default:
        return QStringLiteral("???");
    }
}

bool ZTriggerActionListModel::insertRows(int, int count, const QModelIndex &parent)
{
    if (!m_actions || parent.isValid() || count < 1)
        return false;

    // Views must hear of the new rows before the list grows. With 3 rows and a count of 2, rows 3
    // to 4 are announced.
    beginInsertRows(parent, rowCount(), rowCount() + count - 1);
    for (int i = 0; i < count; ++i)
        m_actions->append(ZTriggerAction());
    endInsertRows();
    return true;
}

bool ZTriggerActionListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // Subtracting avoids an overflow of row + count. Of 5 rows, row 3 with count 3 is refused, as
    // 3 > 2. A valid parent or a null list has 0 rows, so it is refused too.
    if (row < 0 || count < 1 || count > rowCount(parent) - row)
        return false;

    beginRemoveRows(parent, row, row + count - 1);
    const auto first = m_actions->begin() + row;
    m_actions->erase(first, first + count);
    endRemoveRows();
    return true;
}

Qt::ItemFlags ZTriggerActionListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? QAbstractListModel::flags(index) | Qt::ItemIsEditable : Qt::NoItemFlags;
}

#include "moc_ztriggeractionlistmodel.cpp"
