/*
 * Keeps frequency ranges as a tree in which a node owns its children and knows its row among them.
 * That row is the index by which a node leaves its parent, so appending, detaching and sorting
 * must all keep the rows in step with the list. The fields are read and written by column, with
 * conversion from loosely typed values. Two walks flatten the tree into nodes with levels: one by
 * depth, one that also stacks overlapping siblings in rows.
 */
#include "data/channels/zchannelinfo.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The type of the value decides its unit: the double 2412.0 is 2412 MHz, the integer 2412 is 2412
// Hz. What is neither a number nor a ZFrequency is parsed as text.
ZFrequency toFrequency(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Double:
        return ZFrequency(value.toDouble(), ZFrequency::MHz);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ZFrequency(value.toLongLong(), ZFrequency::Hz);
    default:
        if (value.userType() == qMetaTypeId<ZFrequency>())
            return value.value<ZFrequency>();
        return ZFrequency(value.toByteArray().constData());
    }
}

// A number that is no known type becomes Generic, so that the cast cannot yield a value outside
// the enumeration.
ZChannelInfo::RangeType toRangeType(int value)
{
    switch (value) {
    case ZChannelInfo::Direction:
    case ZChannelInfo::Provider:
    case ZChannelInfo::Channel:
    case ZChannelInfo::AutoChannel:
    case ZChannelInfo::ExpandedChannel:
        return ZChannelInfo::RangeType(value);
    default:
        return ZChannelInfo::Generic;
    }
}

QVariantList toVariantList(const QList<ZChannelInfo::Definition> &definitions)
{
    return QVariantList(definitions.cbegin(), definitions.cend());
}

// An entry that is no map becomes an empty definition and is not skipped, so the count stays the
// same.
QList<ZChannelInfo::Definition> toDefinitions(const QVariantList &list)
{
    QList<ZChannelInfo::Definition> definitions;
    for (const QVariant &definition : list)
        definitions.append(definition.toMap());
    return definitions;
}

using SortKey = std::pair<qint64, QString>;

// Frequencies compare as numbers and every other column as text. The half of the pair that is not
// used is equal for all nodes.
SortKey sortKey(const ZChannelInfo &node, int column)
{
    if (column == ZChannelInfo::StartFrequencyColumn || column == ZChannelInfo::StopFrequencyColumn)
        return {node.data(column).toLongLong(), QString()};
    return {0, node.data(column).toString()};
}

} // namespace

// Only notes the parent. The node enters the parent's list of children, and so its ownership, in
// appendChild().
ZChannelInfo::ZChannelInfo(ZChannelInfo *parent, RangeType type, const ZFrequency &begin, const ZFrequency &end,
                           const QString &label, bool selectable)
    : m_parent(parent)
    , m_begin(begin)
    , m_end(end)
    , m_label(label)
    , m_selectable(selectable)
    , m_type(type)
{
}

// Copies the whole subtree, so that each tree owns its own nodes. The parent and row of the other
// node are not taken over.
ZChannelInfo::ZChannelInfo(const ZChannelInfo &other)
    : m_begin(other.m_begin)
    , m_end(other.m_end)
    , m_label(other.m_label)
    , m_selectable(other.m_selectable)
    , m_color(other.m_color)
    , m_type(other.m_type)
    , m_profileId(other.m_profileId)
    , m_comment(other.m_comment)
    , m_definitions(other.m_definitions)
    , m_mirror(other.m_mirror)
{
    m_children.reserve(other.m_children.size());
    for (const ZChannelInfo *child : other.m_children)
        appendChild(new ZChannelInfo(*child));
}

ZChannelInfo::~ZChannelInfo()
{
    // The parent must drop its pointer first, or it would delete this node a second time.
    detach();
    for (ZChannelInfo *child : qAsConst(m_children)) {
        // With no row, the child's own detach() returns at once and does not change the list that
        // this loop walks.
        child->m_row = -1;
        delete child;
    }
}

// Joins the labels from the outermost ancestor down to this node, as in "Band Provider 36". The
// climb stops below the first node whose profile id begins with "default"; if that is this node,
// no label is left.
QString ZChannelInfo::name(bool withRange) const
{
    QString text;
    for (auto *node = this; node && !node->m_profileId.startsWith(QLatin1String("default")); node = node->m_parent)
        text.prepend(node->m_label + QLatin1Char(' '));

    text = text.trimmed();
    if (withRange)
        text += QStringLiteral(" (%1 - %2)").arg(frequencyText(m_begin), frequencyText(m_end));
    return text.trimmed();
}

QVariant ZChannelInfo::data(int column) const
{
    switch (column) {
    case NameColumn:
        return m_label;
    case QualifiedNameColumn:
        return name(false);
    case StartFrequencyColumn:
        return m_begin.intValue();
    case StopFrequencyColumn:
        return m_end.intValue();
    case TypeColumn:
        return int(m_type);
    case SelectableColumn:
        return m_selectable;
    case ColorColumn:
        return m_color;
    case ProfileIdColumn:
        return m_profileId;
    case CommentColumn:
        return m_comment;
    case DefinitionsColumn:
        return toVariantList(m_definitions);
    case MirrorFrequencyColumn:
        return m_mirror.intValue();
    default:
        return {};
    }
}

void ZChannelInfo::setData(Columns column, QVariant value)
{
    switch (column) {
    case NameColumn:
        m_label = value.toString();
        break;
    // Derived from the labels of the node and its ancestors, so there is nothing to set.
    case QualifiedNameColumn:
        break;
    case StartFrequencyColumn:
        m_begin = toFrequency(value);
        break;
    case StopFrequencyColumn:
        m_end = toFrequency(value);
        break;
    case TypeColumn:
        m_type = toRangeType(value.toInt());
        break;
    case SelectableColumn:
        m_selectable = value.toBool();
        break;
    case ColorColumn:
        m_color = std::move(value);
        break;
    case ProfileIdColumn:
        m_profileId = value.toString();
        break;
    case CommentColumn:
        m_comment = value.toString();
        break;
    case DefinitionsColumn:
        m_definitions = toDefinitions(value.toList());
        break;
    case MirrorFrequencyColumn:
        m_mirror = toFrequency(value);
        break;
    }
}

void ZChannelInfo::appendChild(ZChannelInfo *child)
{
    // A child already in this list keeps its place. The row is tested too, because a child built
    // with this parent names it without being in the list yet.
    if (!child || (child->m_parent == this && child->m_row >= 0))
        return;

    child->detach();
    child->m_parent = this;
    child->m_row = m_children.size();
    m_children.append(child);
}

void ZChannelInfo::detach()
{
    // The row, not the parent pointer, tells whether a node is in a list.
    if (m_row < 0)
        return;

    m_parent->m_children.remove(m_row);
    // The later siblings have moved up by one, and their rows must follow before any of them is
    // detached.
    m_parent->numberChildren(m_row);
    m_row = -1;
}

void ZChannelInfo::numberChildren(int firstRow)
{
    for (int row = firstRow; row < m_children.size(); ++row)
        m_children.at(row)->m_row = row;
}

// Tests the type as a bit mask, on descendants at any depth but not on this node itself.
bool ZChannelInfo::hasChildsWithType(RangeType type) const
{
    return std::any_of(m_children.cbegin(), m_children.cend(), [type](const ZChannelInfo *child) {
        return (child->m_type & type) || child->hasChildsWithType(type);
    });
}

void ZChannelInfo::sortChildren(int column, Qt::SortOrder order)
{
    std::vector<SortKey> keys; // By the row before sorting.
    keys.reserve(size_t(m_children.size()));
    for (ZChannelInfo *child : qAsConst(m_children)) {
        child->sortChildren(column, order);
        keys.push_back(sortKey(*child, column));
    }

    // The rows stay as they were while the pointers move, so they still lead each node to its key.
    // They are numbered anew only after the sort.
    std::stable_sort(m_children.begin(), m_children.end(), [&keys](const ZChannelInfo *a, const ZChannelInfo *b) {
        return keys[size_t(a->m_row)] < keys[size_t(b->m_row)];
    });
    // Reversing also turns round nodes with equal keys, which therefore end in the opposite of
    // their earlier order.
    if (order == Qt::DescendingOrder)
        std::reverse(m_children.begin(), m_children.end());
    numberChildren();
}

// Lists each node before its children, one level deeper for each generation.
ZChannelInfo::LevelList ZChannelInfo::channels(int level) const
{
    LevelList result = {{this, level}};
    for (const ZChannelInfo *child : m_children)
        result += child->channels(level + 1);
    return result;
}

// Fills one row after another with children that do not overlap. With 10-30, 20-40 and 30-50, the
// first row takes 10-30 and 30-50, since a child may begin where the last one ends, and 20-40 goes
// to the second. Each child brings its own subtree, stacked from the child's level.
ZChannelInfo::LevelList ZChannelInfo::stackedChannels(int level) const
{
    // Of two children with the same begin, the later one is placed first.
    std::vector<const ZChannelInfo *> unplaced(m_children.crbegin(), m_children.crend());
    std::stable_sort(unplaced.begin(), unplaced.end(), [](const ZChannelInfo *a, const ZChannelInfo *b) {
        return a->m_begin.intValue() < b->m_begin.intValue();
    });

    LevelList result = {{this, level}};
    // Children that still overlap after the last permitted row are left out, with everything below
    // them.
    for (int row = 1; row <= MaxStackedRows && !unplaced.empty(); ++row) {
        std::vector<const ZChannelInfo *> overlapping;
        ZFrequency rowEnd;
        for (const ZChannelInfo *child : unplaced) {
            if (child->m_begin >= rowEnd) {
                result += child->stackedChannels(level + row);
                rowEnd = child->m_end;
            } else {
                overlapping.push_back(child);
            }
        }
        // These were collected in order of their begin, so the next row needs no new sort.
        unplaced = std::move(overlapping);
    }
    return result;
}

QString ZChannelInfo::mapTypeToString(int type)
{
    switch (type) {
    case Generic:
        return QStringLiteral("Generic");
    case Direction:
        return QStringLiteral("Direction");
    case Provider:
        return QStringLiteral("Provider");
    case Channel:
    // Shares the text of Channel, so the two cannot be told apart by it.
    case ExpandedChannel:
        return QStringLiteral("Channel");
    case AutoChannel:
        return QStringLiteral("AutoChannel");
    default:
        return QStringLiteral("unknown");
    }
}

QString ZChannelInfo::frequencyText(const ZFrequency &frequency)
{
    return frequency.formatString(QStringLiteral("%1 %2"));
}
