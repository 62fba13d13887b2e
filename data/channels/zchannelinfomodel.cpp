/*
 * Presents a tree of channel nodes to Qt's views. Each index carries a raw pointer to its node,
 * and getItem() turns it back, with the invalid index standing for the root. Structural changes
 * therefore have to run between the matching begin and end calls, or views would keep indexes to
 * moved or deleted nodes. All access goes through m_root; m_ownRoot is set only while the model
 * owns the root that it created itself.
 */
#include "data/channels/zchannelinfomodel.h"

#include "data/channels/zchannelinfo.h"
#include "data/models/zitemroles_p.h"

#include <QBrush>

namespace {

constexpr qreal BackgroundAlpha = 0.5;

// The order has to match ZChannelInfo::Columns, because headerData() uses the section as the
// position here. The macro only marks the texts for translation; tr() looks them up when a header
// is asked for.
constexpr const char *ColumnTitles[ZChannelInfo::ColumnCount] = {
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Name"),
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Qualified name"),
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Start Freq"),
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Stop Freq"),
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Type"),
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Selectable"),
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Color"),
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Profile ID"),
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Comment"),
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Auto Channel Definition"),
    QT_TRANSLATE_NOOP("ZChannelInfoModel", "Mirror Entry Freq"),
};

bool isFrequencyColumn(int column)
{
    return column == ZChannelInfo::StartFrequencyColumn || column == ZChannelInfo::StopFrequencyColumn
        || column == ZChannelInfo::MirrorFrequencyColumn;
}

// Nodes hold frequencies as whole hertz, so these columns are converted to text here, and
// setData() converts them back.
QVariant cellValue(const ZChannelInfo &node, int column)
{
    if (isFrequencyColumn(column))
        return ZChannelInfo::frequencyText(ZFrequency(node.data(column).toLongLong(), ZFrequency::Hz));
    return node.data(column);
}

// An empty result leaves the cell with the view's normal background.
QVariant cellBackground(const ZChannelInfo &node, int column)
{
    const bool isTinted = column == ZChannelInfo::NameColumn || column == ZChannelInfo::QualifiedNameColumn
                       || column == ZChannelInfo::ColorColumn;
    QColor color = node.color();
    if (!isTinted || !color.isValid())
        return {};

    color.setAlphaF(BackgroundAlpha);
    return QBrush(color);
}

} // namespace

// The initializer of m_root reads m_ownRoot, so m_ownRoot has to stay declared first in the class.
ZChannelInfoModel::ZChannelInfoModel(QObject *parent, const ZChannelInfo *root)
    : QAbstractItemModel(parent)
    , m_ownRoot(root ? nullptr : std::make_unique<ZChannelInfo>())
    , m_root(root ? const_cast<ZChannelInfo *>(root) : m_ownRoot.get())
{
}

// Defined here because deleting through the unique_ptr needs the full ZChannelInfo type, which the
// header only declares.
ZChannelInfoModel::~ZChannelInfoModel() = default;

ZChannelInfo *ZChannelInfoModel::setModelRoot(ZChannelInfo *root)
{
    if (root == m_root)
        return nullptr;

    beginResetModel();
    // release() hands the model's own root to the caller without deleting it. From then on
    // m_ownRoot stays null, so a root set later is not deleted by the model.
    ZChannelInfo *previous = m_ownRoot ? m_ownRoot.release() : m_root;
    m_root = root;
    endResetModel();
    return previous;
}

ZChannelInfo *ZChannelInfoModel::getItem(const QModelIndex &index) const
{
    // The cast is unchecked, so a valid index has to come from this model.
    return index.isValid() ? static_cast<ZChannelInfo *>(index.internalPointer()) : m_root;
}

QModelIndex ZChannelInfoModel::addItem(const QModelIndex &parent, const QString &label)
{
    if (!m_root || parent.column() > 0)
        return {};

    ZChannelInfo *owner = getItem(parent);
    const int row = owner->childCount();
    // Nodes directly below a root without a parent start out selectable, deeper ones do not.
    const bool selectable = !owner->parent();

    beginInsertRows(parent, row, row);
    owner->appendChild(new ZChannelInfo(owner, ZChannelInfo::Generic, owner->beginFrequency(), owner->endFrequency(),
                                        label, selectable));
    endInsertRows();
    // Has to follow endInsertRows() and the append, since index() accepts only rows that
    // rowCount() already reports.
    return index(row, 0, parent);
}

bool ZChannelInfoModel::removeItem(const QModelIndex &index, bool withChildren)
{
    ZChannelInfo *node = getItem(index);
    // An invalid index yields the root from getItem(), so the comparison with m_root rejects it as
    // well.
    if (!node || node == m_root || (node->childCount() > 0 && !withChildren))
        return false;

    beginRemoveRows(index.parent(), index.row(), index.row());
    delete node;
    endRemoveRows();
    return true;
}

QModelIndex ZChannelInfoModel::index(int row, int column, const QModelIndex &parent) const
{
    // Besides checking the ranges, this covers a null root: rowCount() is then 0, so getItem() is
    // not dereferenced.
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, getItem(parent)->child(row));
}

QModelIndex ZChannelInfoModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};

    ZChannelInfo *owner = getItem(index)->parent();
    // Children of the root report an invalid parent, because the root has no row.
    if (!owner || owner == m_root)
        return {};
    // Column 0, whichever column was asked about, because rowCount() gives children only to the
    // first column.
    return createIndex(owner->row(), 0, owner);
}

int ZChannelInfoModel::rowCount(const QModelIndex &parent) const
{
    return !m_root || parent.column() > 0 ? 0 : getItem(parent)->childCount();
}

int ZChannelInfoModel::columnCount(const QModelIndex &) const
{
    return ZChannelInfo::ColumnCount;
}

QVariant ZChannelInfoModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isValueRole(role))
        return cellValue(*getItem(index), index.column());
    if (role == Qt::BackgroundRole)
        return cellBackground(*getItem(index), index.column());
    return {};
}

bool ZChannelInfoModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !isValueRole(role))
        return false;
    // A text such as "474 MHz" is parsed first and then passed in again as a number. The second
    // call no longer sees a string, so the recursion ends after one step.
    if (isFrequencyColumn(index.column()) && value.userType() == QMetaType::QString)
        return setData(index, ZFrequency(value.toString()).intValue(), role);

    getItem(index)->setData(ZChannelInfo::Columns(index.column()), value);
    emit dataChanged(index, index);
    return true;
}

QVariant ZChannelInfoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ZChannelInfo::ColumnCount)
        return {};
    return tr(ColumnTitles[section]);
}

Qt::ItemFlags ZChannelInfoModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;

    // Flags only keep views from opening an editor on the two read-only columns; setData() does
    // not check them.
    const Qt::ItemFlags readOnly = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == ZChannelInfo::QualifiedNameColumn || index.column() == ZChannelInfo::DefinitionsColumn)
        return readOnly;
    return readOnly | Qt::ItemIsEditable;
}

void ZChannelInfoModel::sort(int column, Qt::SortOrder order)
{
    if (!m_root)
        return;

    // Has to come before the sort, so that views can save their selection and expanded rows as
    // persistent indexes.
    emit layoutAboutToBeChanged();
    m_root->sortChildren(column, order);

    // After the sort these indexes still have their old rows but point to the right nodes, so each
    // new row is read from the node. If a node moves from row 3 to row 0, its index is replaced by
    // one with row 0 and the same column.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex &index : before) {
        ZChannelInfo *node = getItem(index);
        after.append(createIndex(node->row(), index.column(), node));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

#include "moc_zchannelinfomodel.cpp"
