/*
 * Checks how a scan turns the channels on a simulated USB bus into a list of chips. The list works
 * in the background: it asks for one product id after another, gives each chip a kind and leaves
 * out channels that the filter or the chip's use rules out. The helper scan() starts it with
 * fetch() and reads the entries once wait() has returned. The last test replaces the bus with a
 * backend that blocks on a semaphore, to look at a scan that is still running.
 */
#include "core/device/usb/zftdichip.h"
#include "core/device/usb/zmarviloxdevicelist.h"
#include "core/device/zmakerconstants.h"
#include "tests/support/testutil.h"
#include "tests/support/usb/fakeusbbus.h"

#include <QSemaphore>
#include <QSignalSpy>

using namespace MakerConstants;
using ZUsb::ChipModel;

namespace {

/// Runs a scan and gives each entry as "serial/position/kind".
QStringList scan(ZFtdiChipList &list)
{
    EXPECT_TRUE(list.fetch());
    EXPECT_TRUE(list.wait(40'000));
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << QStringLiteral("%1/%2/%3").arg(list[i].serial).arg(list[i].index).arg(list[i].kind);
    return entries;
}

class DeviceList : public testing::Test
{
protected:
    // By default a scan ends at its first match, but these tests compare complete lists.
    DeviceList() { list.setStopAtFirstMatch(false); }

    void attachOneOfEach()
    {
        bus.attach({PreampPid, "pre", "Preamp"});
        bus.attach({DualChannelPreampPid, "dual", "Preamp", ChipModel::Dual2232H});
        bus.attach({GpsLoggerPid, "gps", "GPS Logger", ChipModel::Dual2232C});
        bus.attach({V4AnalyserPid, "v4", "MARVILOX V5 ready"});
        bus.attach({V5AnalyserPid, "v5", "Analyser"});
        bus.attach({ClassicAnalyserPid, "nf", "Marvilox NF"});
        bus.attach({ClassicAnalyserPid, "odd", "Something"});
        bus.attach({0x6001, "foreign", "Marvilox"});
    }

    FakeUsbBus bus;
    ZMarviloxDeviceList list;
};

} // namespace

TEST_F(DeviceList, ClassifiesChipsAndDropsTheirUnusedChannels)
{
    attachOneOfEach();
    QSignalSpy entries(&list, &ZMarviloxDeviceList::entry);
    // Entries follow the order of the product ids, not of attachment, and positions start at 0 for
    // each id. The kind rests on id and description: odd shares its id with nf but stays 0, and v4
    // is 1 although its description says V5.
    const QStringList expected{"nf/0/1", "odd/1/0", "v5/0/4", "v4/0/1", "gpsA/0/3", "dualA/0/2", "pre/0/2"};
    EXPECT_EQ(scan(list), expected);
    EXPECT_EQ(entries.size(), expected.size());
    EXPECT_EQ(scan(list), expected) << "a second scan replaces the first";

    // The plain list assigns no kinds and keeps both channels of a dual chip.
    ZFtdiChipList plain;
    EXPECT_EQ(scan(plain), (QStringList{"nf/0/0", "odd/1/0", "v5/0/0", "v4/0/0", "gpsA/0/0", "gpsB/1/0", "dualA/0/0",
                                        "dualB/1/0", "pre/0/0"}));
}

TEST_F(DeviceList, FiltersChooseTheIdsToScanAndTheChipsToKeep)
{
    attachOneOfEach();
    // A filter limits both the ids that are asked for and the chips that are kept: with all four
    // flags set, six ids are asked and no chip remains.
    const struct
    {
        ZMarviloxDeviceFilter filter;
        int idsScanned;
        QStringList entries;
    } cases[] = {
        {ZMarviloxDeviceFilter(true, true, false, true), 1, {"gpsA/0/3"}},
        {ZMarviloxDeviceFilter(true, false, true, true), 2, {"dualA/0/2", "pre/0/2"}},
        {ZMarviloxDeviceFilter(true, false, false, false), 3, {"nf/0/1", "odd/1/0", "v5/0/4", "v4/0/1"}},
        {ZMarviloxDeviceFilter(false, false, true, false), 3, {"nf/0/1", "odd/1/0", "v5/0/4", "gpsA/0/3"}},
        {ZMarviloxDeviceFilter(true, true, true, true), 6, {}},
    };
    for (const auto &c : cases) {
        const int askedBefore = bus.productIdsAsked().size();
        list.setDeviceFilter(new ZMarviloxDeviceFilter(c.filter));
        EXPECT_EQ(scan(list), c.entries);
        EXPECT_EQ(bus.productIdsAsked().size() - askedBefore, c.idsScanned);
    }
    list.setDeviceFilter(nullptr);
    EXPECT_EQ(scan(list).size(), 7);
}

TEST_F(DeviceList, ListsOnlyTheLiveChannelOfFifthGenerationChips)
{
    // A position counts both channels of every earlier chip, even of those left out. Five chips,
    // or ten channels, come before last, so its channel B is at 11.
    bus.attach({V5AnalyserPid, "old", "V5", ChipModel::Dual2232C, 1});
    bus.attach({V5AnalyserPid, "a", "V5", ChipModel::Dual2232H, 0});
    bus.attach({V5AnalyserPid, "b", "V5", ChipModel::Dual2232H, 1});
    bus.attach({V5AnalyserPid, "blank", "V5", ChipModel::Dual2232H})
        .setFailure("readFifoModes", ZUsbStatus::EepromNotProgrammed);
    bus.attach({V5AnalyserPid, "busy", "V5", ChipModel::Dual2232H});
    const FakeUsbChip &last = bus.attach({V5AnalyserPid, "last", "V5", ChipModel::Dual2232H, 1});
    // Holds the chip open so that the scan cannot open it.
    ZFtdiChip busy("busyA");
    ASSERT_TRUE(busy.open(QIODevice::ReadWrite));

    EXPECT_EQ(scan(list), (QStringList{"oldB/1/4", "aA/2/4", "bB/5/4", "lastB/11/4"}));
    // The scan opens chips to learn which channel is live and must close them again.
    EXPECT_FALSE(last.isOpen());
}

TEST_F(DeviceList, GoesOnAfterFailuresAndReportsTheirStatus)
{
    bus.attach({ClassicAnalyserPid, "unreadable", "Marvilox"}).setFailure("list", ZUsbStatus::InvalidParameter);
    bus.attach({ClassicAnalyserPid, "nf", "Marvilox"});
    bus.attach({PreampPid, "pre", "Preamp"});
    bus.setListFailure(GpsLoggerPid, ZUsbStatus::ListNotReady);
    QSignalSpy errors(&list, &ZMarviloxDeviceList::error);

    EXPECT_EQ(scan(list), (QStringList{"nf/1/1", "pre/0/2"}));
    // These are the plain statuses, not the codes of translateError(), which turns 19 into 9. The
    // unreadable channel still takes position 0, so nf is at 1.
    EXPECT_EQ(errors, (QList<QVariantList>{{6}, {19}}));
    EXPECT_EQ(list.lastError(), 19);
}

TEST(DeviceListScan, StopsAtTheFirstMatchAndCannotBeStartedTwice)
{
    // Finds one chip under each id, but holds the second listing back until the test lets it go.
    struct SlowBackend : ZUsbBackend
    {
        ZUsbStatus admitIds(quint16, quint16) override { return ZUsbStatus::Ok; }
        ZUsbStatus open(const ZUsbAddress &, std::unique_ptr<ZUsbPort> *) override { return ZUsbStatus::NotSupported; }
        ZUsbStatus list(quint16, quint16 productId, QVector<ZUsbChannel> *channels) override
        {
            if (productId == V5AnalyserPid)
                gate.acquire();
            channels->append({ZUsbStatus::Ok, ChipModel::Other, "serial", "Marvilox"});
            return ZUsbStatus::Ok;
        }
        QSemaphore gate;
    };
    const auto backend = std::make_shared<SlowBackend>();
    ZUsbBackend::setInstance(backend);

    ZMarviloxDeviceList list;
    EXPECT_TRUE(list.fetch());
    EXPECT_TRUE(eventually([&] { return list.count() == 1; }));
    // Opening the gate only now lets a scan that failed to stop run on, and the count below would
    // show it.
    backend->gate.release();
    EXPECT_TRUE(list.wait(40'000));
    EXPECT_EQ(list.count(), 1);

    // Takes back the permit if the first scan left it unused. Otherwise the second scan would run
    // straight through, and the checks below need it to be held.
    backend->gate.tryAcquire();
    list.setStopAtFirstMatch(false);
    EXPECT_TRUE(list.fetch());
    EXPECT_FALSE(list.fetch());
    EXPECT_FALSE(list.wait(20));
    backend->gate.release();
    EXPECT_TRUE(list.wait(40'000));
    EXPECT_EQ(list.count(), 6);
    // The backend is set for the whole program, so this one must not stay in place for later
    // tests.
    ZUsbBackend::setInstance(nullptr);
}
