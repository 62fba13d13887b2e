#pragma once

#include "core/device/usb/zmarviloxchipinformation.h"
#include "data/zdataglobal.h"

#include <QAbstractTableModel>

#include <memory>

class ZDeviceListModelPrivate;

/// A read-only table of the attached analysers, preamplifiers and GPS loggers, as the last finished scan found them.
class ZDATA_EXPORT ZDeviceListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column : int {
        /// Whether an open device, or its GPS logger, runs on the chip. It is looked up at each reading; a change
        /// is not announced.
        ConnectedColumn,
        IdColumn,
        NameColumn, ///< The serial number.
        DescriptionColumn,
        VendorIdColumn,
        ProductIdColumn,
        ColumnCount
    };

    /// The model is empty until refresh() is called.
    explicit ZDeviceListModel(QObject *parent = nullptr);
    ~ZDeviceListModel() override;

    /// The chip in the row of \a index, which may belong to a proxy of this model. Without one the result is a default
    /// record, with the index -1.
    ZMarviloxChipInformation chipinfo(QModelIndex index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public slots:
    /// Starts a scan in the background, unless one is running. The model is reset when it ends.
    void refresh();

private slots:
    void onMarviloxDeviceListFinished();

private:
    const std::unique_ptr<ZDeviceListModelPrivate> d;
};
