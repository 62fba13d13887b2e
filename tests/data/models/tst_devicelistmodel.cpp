/*
 * Checks the device list model against a simulated USB bus that holds two analysers and a GPS
 * logger. Rows appear only after refresh(), whose result arrives later as a model reset, so the
 * tests go through scan(), which waits for it. A row then leads through chipinfo() to the chip
 * that a device is opened on, and the connected column follows that device without another scan.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxfactory.h"
#include "data/models/zdevicelistmodel.h"
#include "tests/support/testutil.h"
#include "tests/support/usb/simulatedanalyser.h"
#include "tests/support/usb/simulatedgpslogger.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

namespace {

/// Two analysers and a GPS logger on the bus, and a model that has not scanned yet.
class DeviceListModel : public testing::Test
{
protected:
    DeviceListModel()
    {
        for (const char *serial : {"ONE", "TWO"}) {
            const auto analyser = std::make_shared<SimulatedAnalyser>(MarviloxDeviceType::HF);
            // The order of attaching is the order of the rows that the tests expect after a scan.
            chips << &bus.attach(analyser->chipSetup(serial), analyser);
        }
        chips << &bus.attach(SimulatedGpsLogger::chipSetup(), std::make_shared<SimulatedGpsLogger>());
    }

    bool scan()
    {
        // The spy must exist before refresh(), or an early reset would be missed. Until the reset
        // comes the row count has to stay as it was, and a second reset makes the scan fail.
        const QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        const int rows = model.rowCount();
        model.refresh();
        return eventually([&] {
                   EXPECT_TRUE(!reset.isEmpty() || model.rowCount() == rows) << "rows changed unannounced";
                   return !reset.isEmpty();
               })
            && reset.size() == 1;
    }

    QVariantList column(int column) const
    {
        QVariantList cells;
        for (int row = 0; row < model.rowCount(); ++row)
            cells << model.index(row, column).data();
        return cells;
    }

    // Declared before the model, so the bus is destroyed after it.
    FakeUsbBus bus;
    QList<FakeUsbChip *> chips;
    ZDeviceListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(DeviceListModel, ListsTheChipsOfEachScan)
{
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal), "Name");
    EXPECT_EQ(model.headerData(3, Qt::Vertical), 3);
    EXPECT_FALSE(model.headerData(6, Qt::Horizontal).isValid());

    ASSERT_TRUE(scan());
    EXPECT_EQ(column(ZDeviceListModel::NameColumn), (QVariantList{"ONE", "TWO", "GPS1A"}));
    // The logger's id starts at 0 again, so an id alone does not identify a row.
    EXPECT_EQ(column(ZDeviceListModel::IdColumn), (QVariantList{0, 1, 0}));
    EXPECT_EQ(column(ZDeviceListModel::ProductIdColumn).last(), MakerConstants::GpsLoggerPid);
    EXPECT_FALSE(model.index(0, 2).data(Qt::EditRole).isValid());

    // A plain index keeps its row number 2 when the next scan leaves only rows 0 and 1.
    const QModelIndex lastRow = model.index(2, ZDeviceListModel::NameColumn);
    chips[0]->unplug();
    ASSERT_TRUE(scan());
    EXPECT_EQ(column(ZDeviceListModel::NameColumn), (QVariantList{"TWO", "GPS1A"}));
    EXPECT_FALSE(model.data(lastRow).isValid());
    EXPECT_EQ(model.chipinfo(lastRow).index, -1) << "a row that is gone names no other chip";
    EXPECT_EQ(model.chipinfo(QModelIndex()).index, -1);
}

TEST_F(DeviceListModel, ARowOfASortedViewOpensItsChipAndShowsItConnected)
{
    ASSERT_TRUE(scan());
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    sorted.sort(ZDeviceListModel::NameColumn, Qt::DescendingOrder);
    EXPECT_EQ(column(ZDeviceListModel::ConnectedColumn), (QVariantList{false, false, false}));

    // Sorted downwards the names are TWO, ONE, GPS1A, so row 0 of the view is row 1 of the model.
    // If chipinfo() took the view's row number as its own, it would open ONE.
    std::unique_ptr<ZMarviloxDevice> device(ZMarviloxFactory::openDevice(model.chipinfo(sorted.index(0, 0))));
    ASSERT_TRUE(device);
    EXPECT_EQ(column(ZDeviceListModel::ConnectedColumn), (QVariantList{false, true, false}));

    // The device takes over the logger: the reset below frees both, and both rows show unconnected
    // again.
    device->connectGpsDevice(new ZGpsLoggerDevice(model.chipinfo(sorted.index(2, 3))));
    EXPECT_EQ(column(ZDeviceListModel::ConnectedColumn), (QVariantList{false, true, true}));

    device.reset();
    EXPECT_EQ(column(ZDeviceListModel::ConnectedColumn), (QVariantList{false, false, false}));
}
