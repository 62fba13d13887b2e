/*
 * Shows the result of a background scan for devices as a flat table. refresh() starts the scan,
 * and its finished signal leads to a reset in which the result is copied to the rows that all
 * cells are read from, so a running scan never shows. Only the connected state is worked out
 * afresh from the open devices. chipinfo() goes the other way, from displayed cells back to a
 * record.
 */
#include "data/models/zdevicelistmodel.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/usb/zmarviloxdevicelist.h"
#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxfactory.h"

#include <algorithm>

class ZDeviceListModelPrivate
{
public:
    ZMarviloxDeviceList deviceList;
    /// The list empties and fills during a scan, whereas rows may change only inside a reset.
    QList<ZMarviloxChipInformation> rows;
};

namespace {

// Must follow the order of ZDeviceListModel::Column, since headerData() uses the section as the
// position here. The texts are only marked for translation; tr() translates them at each reading.
constexpr const char *ColumnTitles[ZDeviceListModel::ColumnCount] = {
    QT_TRANSLATE_NOOP("ZDeviceListModel", "Connected"), QT_TRANSLATE_NOOP("ZDeviceListModel", "ID"),
    QT_TRANSLATE_NOOP("ZDeviceListModel", "Name"),      QT_TRANSLATE_NOOP("ZDeviceListModel", "Description"),
    QT_TRANSLATE_NOOP("ZDeviceListModel", "VendorID"),  QT_TRANSLATE_NOOP("ZDeviceListModel", "ProductID"),
};

bool isConnected(const ZMarviloxChipInformation &chip)
{
    const QList<ZMarviloxDevice *> &devices = ZMarviloxFactory::openDevices();
    return std::any_of(devices.begin(), devices.end(), [&chip](const ZMarviloxDevice *device) {
        const ZGpsLoggerDevice *logger = device->gpsDevice();
        // A device may have no GPS logger, so the pointer is tested before its chip is read.
        return device->chipinfo().isSameChip(chip) || (logger && logger->chipinfo().isSameChip(chip));
    });
}

QVariant cell(const ZMarviloxChipInformation &chip, int column)
{
    switch (column) {
    case ZDeviceListModel::ConnectedColumn:
        return isConnected(chip);
    case ZDeviceListModel::IdColumn:
        return chip.index;
    case ZDeviceListModel::NameColumn:
        return chip.serial;
    case ZDeviceListModel::DescriptionColumn:
        return chip.description;
    case ZDeviceListModel::VendorIdColumn:
        return int(chip.vendorId);
    case ZDeviceListModel::ProductIdColumn:
        return int(chip.productId);
    default:
        return {};
    }
}

bool rowShows(const QModelIndex &index, const ZMarviloxChipInformation &chip)
{
    // Starts after ConnectedColumn, whose value can change between two readings and would spoil
    // the match. An invalid index gives empty values and matches no chip, as does a proxy that
    // drops or reorders these columns.
    for (int column = ZDeviceListModel::IdColumn; column < ZDeviceListModel::ColumnCount; ++column) {
        if (index.siblingAtColumn(column).data() != cell(chip, column))
            return false;
    }
    return true;
}

} // namespace

ZDeviceListModel::ZDeviceListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , d(std::make_unique<ZDeviceListModelPrivate>())
{
    d->deviceList.setStopAtFirstMatch(false);
    d->deviceList.setDeviceFilter(new ZMarviloxDeviceFilter);
    connect(&d->deviceList, &ZMarviloxDeviceList::finished, this, &ZDeviceListModel::onMarviloxDeviceListFinished);
}

// Defined here because unique_ptr needs the complete ZDeviceListModelPrivate to delete it.
ZDeviceListModel::~ZDeviceListModel() = default;

ZMarviloxChipInformation ZDeviceListModel::chipinfo(QModelIndex index) const
{
    // Compares contents rather than row numbers, because row 0 of a sorted proxy may be row 2
    // here. Of chips with equal cells, the first is returned.
    const auto found = std::find_if(d->rows.cbegin(), d->rows.cend(),
                                    [&index](const ZMarviloxChipInformation &chip) { return rowShows(index, chip); });
    return found != d->rows.cend() ? *found : ZMarviloxChipInformation();
}

int ZDeviceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : d->rows.size();
}

int ZDeviceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant ZDeviceListModel::data(const QModelIndex &index, int role) const
{
    // hasIndex() keeps the row within the list for at(); an invalid index has row -1 and is
    // refused.
    if (role != Qt::DisplayRole || !hasIndex(index.row(), index.column()))
        return {};
    return cell(d->rows.at(index.row()), index.column());
}

QVariant ZDeviceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section;
    return section >= 0 && section < ColumnCount ? QVariant(tr(ColumnTitles[section])) : QVariant();
}

void ZDeviceListModel::refresh()
{
    d->deviceList.fetch();
}

void ZDeviceListModel::onMarviloxDeviceListFinished()
{
    // The number of rows may change, so the copy is made between begin and end, where views expect
    // no valid indexes.
    beginResetModel();
    d->rows = d->deviceList;
    endResetModel();
}

#include "moc_zdevicelistmodel.cpp"
