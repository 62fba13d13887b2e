/*
 * Shows the calibration data of the manager as a tree of one root, the types, the objects of each
 * type and the points of each object. No nodes are kept: index() packs the place of an item into
 * its internal id, parent() and the other methods unpack it, and names and points are fetched from
 * the manager at each call. As the ids hold row numbers, they are valid only while the manager's
 * lists stay the same, so a change there resets the whole model.
 */
#include "data/models/zcalibrationobjectmodel.h"

#include "data/models/zitemroles_p.h"
#include "data/registry/zdatamanager.h"

#include <iterator>

namespace {

using Level = ZCalibrationObjectModel::Level;
using Type = ZCalibrationData::CalibrationType;

// Indexed by the calibration type, so the order has to follow the values of that enum. The number
// of names is also the number of type rows and a base of the packed ids.
constexpr const char *TypeNames[] = {
    QT_TRANSLATE_NOOP("ZCalibrationObjectModel", "Preamplifier"),
    QT_TRANSLATE_NOOP("ZCalibrationObjectModel", "Antenna"),
    QT_TRANSLATE_NOOP("ZCalibrationObjectModel", "Cable"),
    QT_TRANSLATE_NOOP("ZCalibrationObjectModel", "Attenuator"),
};
constexpr int TypeCount = std::size(TypeNames);
constexpr int PointColumnCount = 2;
constexpr int FrequencyDecimals = 3;

/// Where an item lies in the tree, packed into the internal id of its index. The points of an object share one.
struct Place
{
    static constexpr int LevelCount = Level::PointLevel + 1;

    Level level = Level::RootLevel;
    Type type = Type(0);
    int objectRow = 0;

    // A number with mixed bases: with four levels and four types, row 5 of type 2 at level 2 gives
    // (5 * 4 + 2) * 4 + 2 = 90. Going back, 90 % 4 is level 2, 90 / 4 = 22 and 22 % 4 is type 2,
    // and 22 / 4 is row 5. Level and type must stay below their bases or they would spill into the
    // next part.
    quintptr id() const { return (quintptr(objectRow) * TypeCount + type) * LevelCount + level; }

    static Place of(const QModelIndex &index)
    {
        // An invalid index has the internal id 0 and unpacks like the root item, so rowCount() has
        // to ask isValid() to tell them apart.
        const quintptr id = index.internalId();
        return {Level(id % LevelCount), Type(id / LevelCount % TypeCount), int(id / LevelCount / TypeCount)};
    }
};

} // namespace

ZCalibrationObjectModel::ZCalibrationObjectModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_manager(ZDataManager::instance())
{
    connect(m_manager, &ZDataManager::calibrationDataChanged, this, &ZCalibrationObjectModel::reload);
}

QString ZCalibrationObjectModel::typeName(ZCalibrationData::CalibrationType type)
{
    // A type without a name is shown by its number.
    return type >= 0 && type < TypeCount ? tr(TypeNames[type]) : QString::number(type);
}

ZCalibrationData ZCalibrationObjectModel::getCalObject(const QModelIndex &index) const
{
    const Place place = Place::of(index);
    // Gives an empty object for items of other levels, points included; pointData() therefore
    // passes the parent of a point.
    if (place.level != ObjectLevel || !m_manager)
        return {};
    return m_manager->getCalibrationForName(labels(place.type).value(place.objectRow), place.type);
}

QModelIndex ZCalibrationObjectModel::indexForObject(const ZCalibrationData &object) const
{
    const QModelIndex typeItem = index(object.type(), 0, index(0, 0));
    // indexOf() gives -1 for a label that is not listed, which index() turns into an invalid
    // index.
    return typeItem.isValid() ? index(labels(object.type()).indexOf(object.label()), 0, typeItem) : QModelIndex();
}

QModelIndex ZCalibrationObjectModel::index(int row, int column, const QModelIndex &parent) const
{
    // Checks against rowCount() and columnCount(), which also keeps the type row within the base
    // of the packed id.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, Place().id());

    Place place = Place::of(parent);
    // A child lies one level below its parent, so the levels must be numbered in the order of the
    // tree. Points get no children, as their row count is 0.
    place.level = Level(place.level + 1);
    if (place.level == TypeLevel)
        place.type = Type(row);
    else if (place.level == ObjectLevel)
        place.objectRow = row;
    // The row of a point is not in the id; it is found in the index itself, and the id leads to
    // its object.
    return createIndex(row, column, place.id());
}

QModelIndex ZCalibrationObjectModel::parent(const QModelIndex &child) const
{
    const Place place = Place::of(child);
    // The row of a parent comes out of the child's id: the type is the row below the root,
    // objectRow the row below the type. Parents lie in column 0.
    switch (place.level) {
    case RootLevel:
        break;
    case TypeLevel:
        return createIndex(0, 0, Place().id());
    case ObjectLevel:
        return createIndex(place.type, 0, Place{TypeLevel, place.type}.id());
    case PointLevel:
        return createIndex(place.objectRow, 0, Place{ObjectLevel, place.type, place.objectRow}.id());
    }
    return {};
}

int ZCalibrationObjectModel::rowCount(const QModelIndex &parent) const
{
    const Place place = Place::of(parent);
    switch (place.level) {
    case RootLevel:
        return parent.isValid() ? TypeCount : 1;
    case TypeLevel:
        return labels(place.type).size();
    case ObjectLevel: {
        const ZCalibrationData object = getCalObject(parent);
        // The extra row follows the last point and invites a new value, so an object with three
        // points has four rows. A label that starts with "--" gets no rows at all.
        return object.label().startsWith(QLatin1String("--")) ? 0 : object.level().size() + 1;
    }
    case PointLevel:
        break;
    }
    return 0;
}

int ZCalibrationObjectModel::columnCount(const QModelIndex &parent) const
{
    const Level level = Place::of(parent).level;
    if (level == PointLevel)
        return 0;
    return level == ObjectLevel ? PointColumnCount : 1;
}

QVariant ZCalibrationObjectModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Place place = Place::of(index);
    // Answered before the role filter, so that views can ask any valid item for its level.
    if (role == Qt::UserRole)
        return int(place.level);
    if (!isValueRole(role))
        return {};

    switch (place.level) {
    case RootLevel:
        break;
    case TypeLevel:
        return typeName(place.type);
    case ObjectLevel:
        return labels(place.type).value(place.objectRow);
    case PointLevel:
        return pointData(index, role);
    }
    return {};
}

QVariant ZCalibrationObjectModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == FrequencyColumn)
            return tr("Frequency");
        if (section == GainColumn)
            return tr("Gain");
    }
    return QAbstractItemModel::headerData(section, orientation, role);
}

Qt::ItemFlags ZCalibrationObjectModel::flags(const QModelIndex &index) const
{
    // Both columns of a point are editable, as is the extra row for a new value.
    return QAbstractItemModel::flags(index).setFlag(Qt::ItemIsEditable, Place::of(index).level == PointLevel);
}

void ZCalibrationObjectModel::reload()
{
    // Nothing is cached, so there is nothing to do between the two calls; the reset itself makes
    // views drop their indexes and ask again.
    beginResetModel();
    endResetModel();
}

// The order of this list defines objectRow, so the methods that turn a row into a label or back
// have to use this same list.
QStringList ZCalibrationObjectModel::labels(Type type) const
{
    return m_manager ? m_manager->getCalibrationNames(type) : QStringList();
}

QVariant ZCalibrationObjectModel::pointData(const QModelIndex &index, int role) const
{
    const ZCalibrationData object = getCalObject(index.parent());
    // The row after the last point has no data behind it, and reading on would step past the end.
    if (index.row() >= object.level().size())
        return tr("-- add value --");

    const auto point = std::next(object.level().begin(), index.row());
    if (index.column() == GainColumn) {
        const QLatin1String unit(object.type() == ZCalibrationData::Antenna ? "dBi" : "dB");
        return QStringLiteral("%L1 %2").arg(point.value()).arg(unit);
    }
    // An editor gets the plain number of hertz, while the display gets a text with a unit chosen
    // to suit. The gain above is the same text for both roles.
    if (role == Qt::EditRole)
        return point.key().intValue(ZFrequency::Hz);
    return point.key().formatString(QStringLiteral("%L1 %2"), ZFrequency::AutoUnit, 0, 'f', FrequencyDecimals);
}

#include "moc_zcalibrationobjectmodel.cpp"
